#include "catalogue/character_properties.hpp"

#include <algorithm>
#include <iterator>

namespace qob {
namespace {

/// The value of the run that holds the character, in a table of the first character of each run.
template <typename Starts, typename Value>
auto value_of_run(const Starts& starts, char32_t character, Value member) {
  const auto found = std::ranges::upper_bound(starts, character, {}, &Starts::value_type::first);
  return (*std::prev(found)).*member;
}

/// The range that holds the character, in a table of ranges in order.
template <typename Ranges>
auto range_holding(const Ranges& ranges, char32_t character) {
  const auto found = std::ranges::upper_bound(ranges, character, {}, &Ranges::value_type::first);
  return found == ranges.begin() || std::prev(found)->last < character ? ranges.end() : std::prev(found);
}

}  // namespace

CharacterClass class_of(char32_t character) {
  return value_of_run(kCharacterClasses, character, &CharacterClassStart::kind);
}

std::uint8_t combining_class_of(char32_t character) {
  return value_of_run(kCombiningClasses, character, &CombiningClassStart::combining_class);
}

std::optional<JoiningType> joining_type_of(char32_t character) {
  const auto found = range_holding(kJoiningTypes, character);
  return found == kJoiningTypes.end() ? std::nullopt : std::optional(found->type);
}

bool is_unified_ideograph(char32_t character) {
  return range_holding(kUnifiedIdeographs, character) != kUnifiedIdeographs.end();
}

}  // namespace qob
