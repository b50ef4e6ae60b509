#include "catalogue/name_sequences.hpp"

#include <utf8proc.h>

#include <algorithm>

#include "catalogue/joining_types.hpp"

namespace qob {
namespace {

constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr char32_t kTextSelector = 0xFE0E;
constexpr char32_t kCancelTag = 0xE007F;
constexpr utf8proc_propval_t kVirama = 9;

const utf8proc_property_t& properties_of(char32_t character) {
  return *utf8proc_get_property(static_cast<utf8proc_int32_t>(character));
}

bool is_between(char32_t character, char32_t first, char32_t last) {
  return character >= first && character <= last;
}

bool is_mark(char32_t character) {
  const auto category = properties_of(character).category;
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

bool is_pictographic(char32_t character) {
  return properties_of(character).boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
}

/// The skin tones, which Unicode's data on emoji gives as this one range.
bool is_emoji_modifier(char32_t character) {
  return is_between(character, 0x1F3FB, 0x1F3FF);
}

/// What a variation selector draws as an emoji or as text: the pictographs, and the keycaps' digits, "#" and "*".
bool has_emoji_form(char32_t character) {
  return is_pictographic(character) || is_between(character, '0', '9') || character == '#' || character == '*';
}

/// The ranges of the unified and compatibility ideographs, the bases of the ideographic variation sequences.
bool is_ideograph(char32_t character) {
  return is_between(character, 0x3400, 0x4DBF) || is_between(character, 0x4E00, 0x9FFF) ||
         is_between(character, 0xF900, 0xFAFF) || is_between(character, 0x20000, 0x3FFFD);
}

bool is_mongolian_letter(char32_t character) {
  return is_between(character, 0x1820, 0x18AA) && properties_of(character).category == UTF8PROC_CATEGORY_LO;
}

bool is_tag_specification(char32_t character) {
  return is_between(character, 0xE0020, 0xE007E);
}

std::optional<JoiningType> joining_type_of(char32_t character) {
  const auto found = std::ranges::upper_bound(kJoiningTypes, character, {}, &JoiningRange::first);
  if (found == kJoiningTypes.begin() || std::prev(found)->last < character) {
    return std::nullopt;
  }
  return std::prev(found)->type;
}

/// Marks and format characters let the letters on both sides join each other, but the joiners themselves.
bool lets_joining_through(char32_t character) {
  const auto category = properties_of(character).category;
  return character != kZeroWidthJoiner && character != kZeroWidthNonJoiner &&
         (category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_ME || category == UTF8PROC_CATEGORY_CF);
}

/// Whether the nearest letter before `at` (`step` -1) or after it (1), past what lets joining through, joins towards
/// it.
bool joins_towards(std::span<const char32_t> characters, std::size_t at, int step) {
  for (auto next = static_cast<std::ptrdiff_t>(at) + step;
       next >= 0 && next < static_cast<std::ptrdiff_t>(characters.size()); next += step) {
    const char32_t character = characters[static_cast<std::size_t>(next)];
    if (lets_joining_through(character)) {
      continue;
    }
    const auto type = joining_type_of(character);
    return type == JoiningType::Dual || type == (step < 0 ? JoiningType::Left : JoiningType::Right);
  }
  return false;
}

/// An emoji ends where its skin tone, its selector or its tags do.
bool ends_an_emoji(char32_t character) {
  return is_pictographic(character) || is_emoji_modifier(character) || character == kEmojiSelector ||
         character == kCancelTag;
}

bool is_placed_joiner(std::span<const char32_t> characters, std::size_t at) {
  // First in a part it would show nothing of its own where a character stands, whatever it makes of the next.
  if (at == 0) {
    return false;
  }
  if (properties_of(characters[at - 1]).combining_class == kVirama) {
    return true;
  }
  const bool joins_before = joins_towards(characters, at, -1);
  const bool joins_after = joins_towards(characters, at, 1);
  if (characters[at] == kZeroWidthNonJoiner) {
    return joins_before && joins_after;
  }
  const bool is_in_emoji =
      at > 0 && at + 1 < characters.size() && ends_an_emoji(characters[at - 1]) && is_pictographic(characters[at + 1]);
  // Between two letters that join anyway it would change nothing.
  return is_in_emoji || joins_before != joins_after;
}

bool is_placed_selector(std::span<const char32_t> characters, std::size_t at) {
  if (at == 0) {
    return false;
  }
  const char32_t selector = characters[at];
  const char32_t base = characters[at - 1];
  if (selector == kEmojiSelector || selector == kTextSelector) {
    return has_emoji_form(base);
  }
  if (is_between(selector, 0xE0100, 0xE01EF)) {
    return is_ideograph(base);
  }
  if (is_between(selector, 0x180B, 0x180F)) {
    return is_mongolian_letter(base);
  }
  const auto category = properties_of(base).category;
  return !unseen_kind(base) && category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_SO && !is_mark(base);
}

/// A flag's tags follow its emoji, with the emoji's own selector or skin tone, and end in U+E007F.
bool is_placed_tag(std::span<const char32_t> characters, std::size_t at) {
  if (characters[at] == kCancelTag) {
    return at > 0 && is_tag_specification(characters[at - 1]) && is_placed_tag(characters, at - 1);
  }
  std::size_t first = at;
  while (first > 0 && is_tag_specification(characters[first - 1])) {
    --first;
  }
  std::size_t end = at;
  while (end < characters.size() && is_tag_specification(characters[end])) {
    ++end;
  }
  return first > 0 && ends_an_emoji(characters[first - 1]) && characters[first - 1] != kCancelTag &&
         end < characters.size() && characters[end] == kCancelTag;
}

bool is_placed_grapheme_joiner(std::span<const char32_t> characters, std::size_t at) {
  if (at == 0 || at + 1 == characters.size() || properties_of(characters[at + 1]).combining_class == 0) {
    return false;
  }
  const auto category = properties_of(characters[at - 1]).category;
  return is_mark(characters[at - 1]) || (category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO);
}

}  // namespace

std::optional<Unseen> unseen_kind(char32_t character) {
  if (character == kZeroWidthJoiner || character == kZeroWidthNonJoiner) {
    return Unseen::Joiner;
  }
  if (is_between(character, 0xFE00, 0xFE0F) || is_between(character, 0xE0100, 0xE01EF) ||
      is_between(character, 0x180B, 0x180D) || character == 0x180F) {
    return Unseen::Selector;
  }
  if (is_tag_specification(character) || character == kCancelTag) {
    return Unseen::Tag;
  }
  if (character == 0x034F) {
    return Unseen::GraphemeJoiner;
  }
  if (character == 0x115F || character == 0x1160 || character == 0x3164 || character == 0xFFA0) {
    return Unseen::Filler;
  }
  if (character == 0x2800) {
    return Unseen::Blank;
  }
  if (properties_of(character).ignorable) {
    return Unseen::Other;
  }
  return std::nullopt;
}

bool stands_in_its_sequence(std::span<const char32_t> characters, std::size_t at) {
  switch (unseen_kind(characters[at]).value_or(Unseen::Other)) {
    case Unseen::Joiner: return is_placed_joiner(characters, at);
    case Unseen::Selector: return is_placed_selector(characters, at);
    case Unseen::Tag: return is_placed_tag(characters, at);
    case Unseen::GraphemeJoiner: return is_placed_grapheme_joiner(characters, at);
    case Unseen::Filler:
    case Unseen::Blank:
    case Unseen::Other: return false;
  }
  return false;
}

}  // namespace qob
