// Asks each ANSI code page of Windows what best fit makes of every character of the Basic Multilingual Plane beyond
// ASCII, and prints each character that it turns into ASCII, with the code page, that ASCII in hexadecimal and whether
// the table of such characters that the name rules read holds it:
//
//   U+FF56 1252 76 listed
//
// A mapping that the table holds and the code page no longer makes ends in "stale", one that it lacks in "unlisted".
// A character that a code page cannot hold becomes its default character, which is no best fit and is left out; one
// that becomes a pair of bytes is read as one character by whatever reads that code page. Fails when Windows lacks one
// of the code pages. scripts/code-page-lookalikes makes the table from its lines.
#include <windows.h>

#include <cstdio>
#include <optional>

#include "catalogue/best_fit.hpp"
#include "catalogue/code_page_lookalikes.hpp"

namespace {

bool is_surrogate(unsigned number) {
  return number >= 0xD800 && number <= 0xDFFF;
}

/// What best fit makes of the character when it is ASCII.
std::optional<char> ascii_of(UINT code_page, unsigned number) {
  const auto unit = static_cast<wchar_t>(number);
  char bytes[8] = {};
  BOOL used_default = FALSE;
  const int length = WideCharToMultiByte(code_page, 0, &unit, 1, bytes, sizeof bytes, nullptr, &used_default);
  if (length != 1 || used_default || static_cast<unsigned char>(bytes[0]) >= 0x80) {
    return std::nullopt;
  }
  return bytes[0];
}

void print(unsigned number, UINT code_page, char ascii, const char* state) {
  std::printf("U+%04X %u %02X %s\n", number, code_page, static_cast<unsigned>(ascii), state);
}

}  // namespace

int main() {
  for (const UINT code_page : qob::kAnsiCodePages) {
    if (!IsValidCodePage(code_page)) {
      std::fprintf(stderr, "Code page %u is missing\n", code_page);
      return 1;
    }
    for (unsigned number = 0x80; number <= 0xFFFF; ++number) {
      const auto made = is_surrogate(number) ? std::nullopt : ascii_of(code_page, number);
      const auto listed = qob::best_fit_ascii(static_cast<char32_t>(number), code_page);
      if (made) {
        print(number, code_page, *made, listed == made ? "listed" : "unlisted");
      } else if (listed) {
        print(number, code_page, *listed, "stale");
      }
    }
  }
  return 0;
}
