#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// A program that takes its arguments, its environment or its paths in an ANSI code page gets each character that the
// page lacks by best fit: "ｖ１" becomes "v1", "ＣＯＮ" the device "CON", and "β" in code page 1252 the "ß" that the
// page has. Such a program finds a name by that form, and takes two names of one form for one.
namespace qob {

/// The ANSI code pages that best fit is known of.
std::span<const unsigned> ansi_code_pages();

/// The text as a program in the code page reads it: each character that comes back from the page as other text
/// replaced by that, the rest kept. A character that the page cannot hold at all is kept too, since its default
/// character is no name that a program could find.
std::string best_fit_form(std::string_view text, unsigned code_page);

struct BestFitForm {
  unsigned code_page;
  std::string text;
};

/// The text as each ANSI code page reads it, where that differs from the text. A form that more than one code page
/// gives comes once, with the first of them.
std::vector<BestFitForm> best_fit_forms(std::string_view text);

}  // namespace qob
