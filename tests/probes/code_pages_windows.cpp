// Asks each ANSI code page of Windows what becomes of every character of the Basic Multilingual Plane beyond ASCII on
// its way there and back: best fit turns it into the page's bytes, and Windows reads those bytes as text again. It
// prints each character that comes back as other text, with the code page, that text as the numbers of its characters
// and whether the table that the name rules read holds it so:
//
//   U+FF56 1252 0076 listed
//   U+1EBF 1258 00EA,0301 listed
//
// A form that the table holds and the code page no longer makes ends in "stale", one that it lacks in "unlisted".
// A character that a code page cannot hold becomes its default character, which is no best fit and is left out, and so
// is one that comes back but in another case, since names are compared without it, and one that a composed name never
// holds, unless it comes back as ASCII, which tells why a name refuses it. Fails when Windows lacks one of the code
// pages. scripts/code-page-lookalikes makes the table from its lines.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "base/composition.hpp"
#include "catalogue/best_fit.hpp"
#include "catalogue/code_page_lookalikes.hpp"
#include "catalogue/version_names.hpp"

namespace {

bool is_surrogate(unsigned number) {
  return number >= 0xD800 && number <= 0xDFFF;
}

std::string utf8_of(const std::wstring& text) {
  char bytes[32] = {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes, sizeof bytes,
                                         nullptr, nullptr);
  return std::string(bytes, length > 0 ? length : 0);
}

std::wstring wide_of(const std::string& text) {
  wchar_t units[32] = {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), units, 32);
  return std::wstring(units, length > 0 ? length : 0);
}

/// The character after best fit into the code page and back, when that is other text than the character.
std::optional<std::wstring> round_trip(UINT code_page, unsigned number) {
  const auto unit = static_cast<wchar_t>(number);
  char bytes[8] = {};
  BOOL used_default = FALSE;
  const int length = WideCharToMultiByte(code_page, 0, &unit, 1, bytes, sizeof bytes, nullptr, &used_default);
  if (length <= 0 || used_default) {
    return std::nullopt;
  }
  wchar_t back[8] = {};
  const int units = MultiByteToWideChar(code_page, 0, bytes, length, back, 8);
  const std::wstring form(back, units > 0 ? units : 0);
  const std::string character = utf8_of(std::wstring(1, unit));
  const bool is_ascii = form.size() == 1 && form[0] < 0x80;
  if (units <= 0 || form == std::wstring(1, unit) || (qob::composed(character) != character && !is_ascii) ||
      qob::differ_only_in_case(character, utf8_of(form))) {
    return std::nullopt;
  }
  return form;
}

/// What the table gives for the character, when it is other text.
std::optional<std::wstring> listed(UINT code_page, unsigned number) {
  const std::string character = utf8_of(std::wstring(1, static_cast<wchar_t>(number)));
  const std::string form = qob::best_fit_form(character, code_page);
  if (form == character) {
    return std::nullopt;
  }
  return wide_of(form);
}

void print(unsigned number, UINT code_page, const std::wstring& form, const char* state) {
  std::printf("U+%04X %u ", number, code_page);
  for (std::size_t at = 0; at < form.size(); ++at) {
    std::printf(at == 0 ? "%04X" : ",%04X", static_cast<unsigned>(form[at]));
  }
  std::printf(" %s\n", state);
}

}  // namespace

int main() {
  for (const UINT code_page : qob::kAnsiCodePages) {
    if (!IsValidCodePage(code_page)) {
      std::fprintf(stderr, "Code page %u is missing\n", code_page);
      return 1;
    }
    for (unsigned number = 0x80; number <= 0xFFFF; ++number) {
      if (is_surrogate(number)) {
        continue;
      }
      const auto made = round_trip(code_page, number);
      const auto held = listed(code_page, number);
      if (made) {
        print(number, code_page, *made, held == made ? "listed" : "unlisted");
      } else if (held) {
        print(number, code_page, *held, "stale");
      }
    }
  }
  return 0;
}
