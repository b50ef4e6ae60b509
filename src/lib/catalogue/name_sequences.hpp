#pragma once

#include <cstddef>
#include <optional>
#include <span>

// Where a character that shows nothing of its own may stand in a name: inside the sequence whose look it changes.
// Anywhere else the name would look like one without it, or with a space.
namespace qob {

/// What a character that shows nothing of its own is, which tells why it may not stand where it does.
enum class Unseen {
  /// U+200C and U+200D, which join letters or emoji or keep them apart.
  Joiner,
  /// The variation selectors, which pick a form of the character before them.
  Selector,
  /// The tags after a black flag, as in the flags of Scotland, Wales and England.
  Tag,
  /// U+034F, which keeps marks apart.
  GraphemeJoiner,
  /// The fillers of Hangul, which stand for a letter that is not there.
  Filler,
  /// U+2800, the pattern of Braille without a dot.
  Blank,
  /// Any other character that Unicode would have ignored where it cannot be shown.
  Other,
};

/// Absent for a character that shows itself.
std::optional<Unseen> unseen_kind(char32_t character);

/// Whether the character at `at`, which `unseen_kind` knows, stands in a sequence of its own: one that Unicode lists,
/// or where Unicode's rules for identifiers have it change the look of the text. That is: a joiner after a virama,
/// U+200D between a Bengali ra and its virama, U+200C between letters that would join otherwise, U+200D beside a letter
/// that joins to that side, whose form it forces, and U+200D in a listed sequence of emoji; a variation selector after
/// a character with which Unicode lists it, or one of the ideographs after a unified ideograph; tags in a listed flag;
/// U+034F between two marks that composing would otherwise put in the other order. Fillers, blanks and the others stand
/// nowhere.
bool stands_in_its_sequence(std::span<const char32_t> characters, std::size_t at);

}  // namespace qob
