// Asks each ANSI code page of Windows what best fit makes of every character of the Basic Multilingual Plane beyond
// ASCII, and prints each character that it turns into ASCII which a version name refuses, with the code page, that
// ASCII in hexadecimal and whether the name rule refuses the character too:
//
//   U+2223 1250 7C refused
//
// A character that a code page cannot hold becomes its default character, which is no best fit and is left out; one
// that becomes a pair of bytes is read as one character by whatever reads that code page. Fails when Windows lacks one
// of the code pages. scripts/code-page-lookalikes makes the rule's table of these characters from its lines.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "base/encodings.hpp"
#include "catalogue/version_names.hpp"

namespace {

constexpr UINT kCodePages[] = {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

bool is_surrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

/// What best fit makes of the character when it is ASCII that names refuse.
std::optional<char> refused_ascii_of(UINT code_page, wchar_t unit) {
  char bytes[8] = {};
  BOOL used_default = FALSE;
  const int length = WideCharToMultiByte(code_page, 0, &unit, 1, bytes, sizeof bytes, nullptr, &used_default);
  if (length != 1 || used_default || static_cast<unsigned char>(bytes[0]) >= 0x80 ||
      qob::is_allowed_ascii_in_names(bytes[0])) {
    return std::nullopt;
  }
  return bytes[0];
}

bool is_refused_in_a_name(wchar_t unit) {
  std::string name = "a";
  qob::append_utf8(name, unit);
  return !qob::is_valid_version_name(name + "b", qob::Host::Windows);
}

}  // namespace

int main() {
  for (const UINT code_page : kCodePages) {
    if (!IsValidCodePage(code_page)) {
      std::fprintf(stderr, "Code page %u is missing\n", code_page);
      return 1;
    }
    for (unsigned number = 0x80; number <= 0xFFFF; ++number) {
      const auto unit = static_cast<wchar_t>(number);
      if (is_surrogate(unit)) {
        continue;
      }
      if (const auto ascii = refused_ascii_of(code_page, unit)) {
        std::printf("U+%04X %u %02X %s\n", number, code_page, static_cast<unsigned>(*ascii),
                    is_refused_in_a_name(unit) ? "refused" : "accepted");
      }
    }
  }
  return 0;
}
