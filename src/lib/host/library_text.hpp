#pragma once

#include <string>

// For C libraries that convert texts through the locale, which on neither host is sure to know every character.
namespace qob {

/// While it lives, the C library takes this thread's texts for UTF-8. Windows has no such locale, and nothing changes.
class Utf8Locale {
 public:
  Utf8Locale();
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;
  ~Utf8Locale();

 private:
  void* previous_ = nullptr;
};

/// Of the two forms of one text, the one that loses nothing on this host. Empty when that one is null.
std::string lossless_text(const char* narrow, const wchar_t* wide);

}  // namespace qob
