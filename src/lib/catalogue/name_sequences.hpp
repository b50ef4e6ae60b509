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
  /// The tags after an emoji, as in the flags of Scotland, Wales and England.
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

/// Whether the character at `at`, which `unseen_kind` knows, stands in a sequence of its own. That is, as Unicode's
/// rules for identifiers and for emoji have it: a joiner after a virama, U+200C between letters that would join
/// otherwise, U+200D beside a letter that joins to that side, whose form it forces, or between the emoji of a sequence;
/// a variation selector after an emoji, a letter, a number, a symbol or a punctuation mark, and one of the ideographs
/// or of Mongolian after such a letter; tags after an emoji and closed by their end; U+034F between a letter or mark
/// and a mark that it keeps apart from the one before. Fillers, blanks and the others stand nowhere.
bool stands_in_its_sequence(std::span<const char32_t> characters, std::size_t at);

}  // namespace qob
