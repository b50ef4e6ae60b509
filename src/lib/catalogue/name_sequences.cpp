#include "catalogue/name_sequences.hpp"

#include <algorithm>
#include <string_view>

#include "base/composition.hpp"
#include "catalogue/character_properties.hpp"
#include "catalogue/listed_sequences.hpp"

namespace qob {
namespace {

constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr char32_t kTextSelector = 0xFE0E;
constexpr char32_t kGraphemeJoiner = 0x034F;
constexpr char32_t kBengaliRa = 0x09B0;
constexpr char32_t kBengaliVirama = 0x09CD;

bool is_between(char32_t character, char32_t first, char32_t last) {
  return character >= first && character <= last;
}

bool is_ideographic_selector(char32_t character) {
  return is_between(character, 0xE0100, 0xE01EF);
}

bool is_tag(char32_t character) {
  return is_between(character, 0xE0020, 0xE007F);
}

/// Whether the characters from `first` on begin with one of Unicode's emoji sequences that reaches past `at`.
bool begins_listed_emoji_sequence_over(std::u32string_view characters, std::size_t first, std::size_t at) {
  const std::u32string_view rest = characters.substr(first);
  const auto [begin, end] = std::ranges::equal_range(kEmojiSequences, rest.front(), {},
                                                     [](std::u32string_view sequence) { return sequence.front(); });
  return std::any_of(begin, end, [&](std::u32string_view sequence) {
    return rest.starts_with(sequence) && first + sequence.size() > at;
  });
}

/// Whether the character at `at` lies inside one of Unicode's emoji sequences that join emoji or make a flag of tags.
bool is_in_listed_emoji_sequence(std::span<const char32_t> characters, std::size_t at) {
  const std::u32string_view text(characters.data(), characters.size());
  for (std::size_t first = 0; first < at; ++first) {
    if (begins_listed_emoji_sequence_over(text, first, at)) {
      return true;
    }
  }
  return false;
}

/// Whether the nearest letter before `at` (`step` -1) or after it (1), past what lets joining through, joins towards
/// it.
bool joins_towards(std::span<const char32_t> characters, std::size_t at, int step) {
  for (auto next = static_cast<std::ptrdiff_t>(at) + step;
       next >= 0 && next < static_cast<std::ptrdiff_t>(characters.size()); next += step) {
    const auto type = joining_type_of(characters[static_cast<std::size_t>(next)]);
    if (type == JoiningType::Transparent) {
      continue;
    }
    return type == JoiningType::Dual || type == (step < 0 ? JoiningType::Left : JoiningType::Right);
  }
  return false;
}

/// The spelling that the Unicode Standard gives for Bengali's ya-phala after ra, which would make a reph otherwise:
/// ra, U+200D, virama.
bool is_bengali_ra_before_virama(std::span<const char32_t> characters, std::size_t at) {
  return characters[at] == kZeroWidthJoiner && at + 1 < characters.size() && characters[at - 1] == kBengaliRa &&
         characters[at + 1] == kBengaliVirama;
}

bool is_placed_joiner(std::span<const char32_t> characters, std::size_t at) {
  // First in a part it would show nothing of its own where a character stands, whatever it makes of the next.
  if (at == 0) {
    return false;
  }
  if (combining_class_of(characters[at - 1]) == kViramaClass || is_bengali_ra_before_virama(characters, at) ||
      is_in_listed_emoji_sequence(characters, at)) {
    return true;
  }
  const bool joins_before = joins_towards(characters, at, -1);
  const bool joins_after = joins_towards(characters, at, 1);
  if (characters[at] == kZeroWidthNonJoiner) {
    return joins_before && joins_after;
  }
  // Between two letters that join anyway it would change nothing.
  return joins_before != joins_after;
}

bool is_listed_emoji_variation_base(char32_t base) {
  return std::ranges::binary_search(kEmojiVariationBases, base);
}

bool is_standardized_variant(char32_t base, char32_t selector) {
  return std::ranges::binary_search(
      kStandardizedVariants, VariationSequence{base, selector}, [](auto left, auto right) {
        return std::pair(left.base, left.selector) < std::pair(right.base, right.selector);
      });
}

bool is_placed_selector(std::span<const char32_t> characters, std::size_t at) {
  if (at == 0) {
    return false;
  }
  const char32_t selector = characters[at];
  const char32_t base = characters[at - 1];
  if (selector == kEmojiSelector || selector == kTextSelector) {
    return is_listed_emoji_variation_base(base);
  }
  if (is_ideographic_selector(selector)) {
    return is_unified_ideograph(base);
  }
  return is_standardized_variant(base, selector);
}

/// Composing would put the mark after it before the one before it: only there does it make another name. The mark
/// before may be the last of a letter's, which a composed name holds in one character with it.
bool is_placed_grapheme_joiner(std::span<const char32_t> characters, std::size_t at) {
  if (at == 0 || at + 1 == characters.size()) {
    return false;
  }
  const char32_t before = decomposed(characters[at - 1]).back();
  const char32_t after = characters[at + 1];
  return class_of(before) == CharacterClass::Mark && class_of(after) == CharacterClass::Mark &&
         combining_class_of(after) != 0 && combining_class_of(before) > combining_class_of(after);
}

}  // namespace

std::optional<Unseen> unseen_kind(char32_t character) {
  if (character == kZeroWidthJoiner || character == kZeroWidthNonJoiner) {
    return Unseen::Joiner;
  }
  if (is_between(character, 0xFE00, 0xFE0F) || is_ideographic_selector(character) ||
      is_between(character, 0x180B, 0x180D) || character == 0x180F) {
    return Unseen::Selector;
  }
  if (is_tag(character)) {
    return Unseen::Tag;
  }
  if (character == kGraphemeJoiner) {
    return Unseen::GraphemeJoiner;
  }
  if (character == 0x115F || character == 0x1160 || character == 0x3164 || character == 0xFFA0) {
    return Unseen::Filler;
  }
  if (character == 0x2800) {
    return Unseen::Blank;
  }
  const auto kind = class_of(character);
  if (kind == CharacterClass::Ignorable || kind == CharacterClass::DirectionControl) {
    return Unseen::Other;
  }
  return std::nullopt;
}

bool stands_in_its_sequence(std::span<const char32_t> characters, std::size_t at) {
  switch (unseen_kind(characters[at]).value_or(Unseen::Other)) {
    case Unseen::Joiner: return is_placed_joiner(characters, at);
    case Unseen::Selector: return is_placed_selector(characters, at);
    case Unseen::Tag: return is_in_listed_emoji_sequence(characters, at);
    case Unseen::GraphemeJoiner: return is_placed_grapheme_joiner(characters, at);
    case Unseen::Filler:
    case Unseen::Blank:
    case Unseen::Other: return false;
  }
  return false;
}

}  // namespace qob
