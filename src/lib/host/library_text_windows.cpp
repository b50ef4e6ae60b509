/*
 * Converts a library's wide text to UTF-8, ignoring the narrow one; null gives "".
 */
#include "host/calls_windows.hpp"
#include "host/library_text.hpp"

namespace qob {

Utf8Locale::Utf8Locale() = default;
Utf8Locale::~Utf8Locale() = default;

std::string lossless_text(const char*, const wchar_t* wide) {
  return wide ? win32::from_wide(wide) : "";
}

}  // namespace qob
