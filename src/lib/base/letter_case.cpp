/*
 * Folds text character by character through a sorted table and compares texts by their foldings.
 */
#include "base/letter_case.hpp"

#include <algorithm>

#include "base/case_folding.hpp"
#include "base/encodings.hpp"
#include "base/text.hpp"

namespace qob {
namespace {

char32_t folded(char32_t character) {
  // The binary search needs the table in ascending order of `from`. It may stop at a larger entry,
  // hence the equality test.
  const auto* found = std::ranges::lower_bound(kCaseFolding, character, {}, &CaseFolding::from);
  return found != kCaseFolding.end() && found->from == character ? found->to : character;
}

}  // namespace

std::string fold_case(std::string_view text) {
  std::string folding;
  folding.reserve(text.size());
  for (const std::string_view character : characters_of(text)) {
    if (is_valid_utf8(character)) {
      append_utf8(folding, folded(code_point(character)));
    } else {
      folding += character;
    }
  }
  return folding;
}

bool differ_only_in_case(std::string_view left, std::string_view right) {
  // "A" and "a" give true; "a" and "a" give false.
  return left != right && fold_case(left) == fold_case(right);
}

}  // namespace qob
