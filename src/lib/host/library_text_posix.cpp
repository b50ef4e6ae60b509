#include <locale.h>

#include "host/library_text.hpp"

namespace qob {

Utf8Locale::Utf8Locale() {
  // Where that locale is missing this is null, with which `uselocale` changes nothing.
  static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  previous_ = ::uselocale(utf8);
}

Utf8Locale::~Utf8Locale() {
  ::uselocale(static_cast<locale_t>(previous_));
}

std::string lossless_text(const char* narrow, const wchar_t*) {
  return narrow ? narrow : "";
}

}  // namespace qob
