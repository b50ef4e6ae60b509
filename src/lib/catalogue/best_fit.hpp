#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A program that takes its arguments, its environment or its paths in an ANSI code page gets each character that the
// page lacks by best fit: "ｖ１" becomes "v1", and "ＣＯＮ" the device "CON". Such a program finds a name by that form.
namespace qob {

/// What best fit makes of the character in the code page, when that is ASCII.
std::optional<char> best_fit_ascii(char32_t character, unsigned code_page);

/// The ANSI code pages that best fit is known of.
std::span<const unsigned> ansi_code_pages();

/// The text as a program in the code page reads it: each character that best fit turns into ASCII replaced by it, the
/// rest kept.
std::string best_fit_form(std::string_view text, unsigned code_page);

struct BestFitForm {
  unsigned code_page;
  std::string text;
};

/// The text as each ANSI code page reads it, where that differs from the text. A form that more than one code page
/// gives comes once, with the first of them.
std::vector<BestFitForm> best_fit_forms(std::string_view text);

}  // namespace qob
