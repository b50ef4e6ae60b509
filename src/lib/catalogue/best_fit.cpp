/*
 * Works out how text reads after best fit in an ANSI code page. A code page is handled by its
 * position in `kAnsiCodePages`, which is also the number of its bit in each table entry. `form_in`
 * replaces the text character by character, and the public functions run it for one page or for
 * all.
 */
#include "catalogue/best_fit.hpp"

#include <algorithm>
#include <cstddef>

#include "base/text.hpp"
#include "catalogue/code_page_lookalikes.hpp"

namespace qob {
namespace {

std::optional<std::size_t> index_of(unsigned code_page) {
  const auto found = std::ranges::find(kAnsiCodePages, code_page);
  if (found == kAnsiCodePages.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(found - kAnsiCodePages.begin());
}

std::optional<std::string_view> best_fit_in(char32_t character, std::size_t page) {
  // The binary search relies on a table sorted by character. One character may have several
  // entries with different forms, and the first whose bit for `page` is set counts: a mask of
  // 0b101 covers positions 0 and 2.
  const auto [first, last] =
      std::ranges::equal_range(kCodePageLookalikes, character, {}, &CodePageLookalike::character);
  const auto found =
      std::find_if(first, last, [&](const CodePageLookalike& entry) { return (entry.code_pages >> page & 1U) != 0; });
  return found == last ? std::nullopt : std::optional(found->form);
}

std::string form_in(const std::vector<std::string_view>& characters, std::size_t page) {
  std::string form;
  for (const auto character : characters) {
    // ASCII characters are single bytes and skip the lookup.
    const auto other = character.size() > 1 ? best_fit_in(code_point(character), page) : std::nullopt;
    form += other.value_or(character);
  }
  return form;
}

}  // namespace

std::span<const unsigned> ansi_code_pages() {
  return kAnsiCodePages;
}

std::string best_fit_form(std::string_view text, unsigned code_page) {
  const auto page = index_of(code_page);
  // An unknown code page leaves the text as it is.
  return page ? form_in(characters_of(text), *page) : std::string(text);
}

std::vector<BestFitForm> best_fit_forms(std::string_view text) {
  const auto characters = characters_of(text);
  std::vector<BestFitForm> forms;
  for (std::size_t page = 0; page < kAnsiCodePages.size(); ++page) {
    std::string form = form_in(characters, page);
    // Comparing with the forms found so far keeps the first page of each.
    if (form != text && std::ranges::find(forms, form, &BestFitForm::text) == forms.end()) {
      forms.push_back({.code_page = kAnsiCodePages[page], .text = std::move(form)});
    }
  }
  return forms;
}

}  // namespace qob
