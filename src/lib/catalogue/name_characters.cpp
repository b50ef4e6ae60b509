#include "catalogue/name_characters.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "base/text.hpp"
#include "base/translate.hpp"
#include "catalogue/character_properties.hpp"
#include "catalogue/code_page_lookalikes.hpp"
#include "catalogue/name_sequences.hpp"

namespace qob {
namespace {

/// ASCII beyond letters and digits that neither bash, zsh, PowerShell nor CMD takes for syntax inside quotes.
constexpr std::string_view kAsciiPunctuation = " ._+(),#@~-";

/// Characters beyond ASCII that a script or its reader takes for a quote, beyond those that Unicode counts as opening
/// or closing ones and those that the code pages turn into ASCII (`kCodePageLookalikes`): the low quotes, the corner
/// brackets that serve as quotes, the primes, and the small forms of punctuation, which read as the ASCII that they
/// stand for.
constexpr std::array<CharacterRange, 9> kQuoteLookalikes = {{{0x201A, 0x201A},
                                                             {0x201E, 0x201E},
                                                             {0x300C, 0x300F},
                                                             {0x301F, 0x301F},
                                                             {0xFE41, 0xFE44},
                                                             {0xFF62, 0xFF63},
                                                             {0xFE50, 0xFE6F},
                                                             {0x2033, 0x2034},
                                                             {0x2036, 0x2037}}};

bool is_quote_lookalike(char32_t character) {
  return std::ranges::any_of(kQuoteLookalikes, [character](const CharacterRange& range) {
    return character >= range.first && character <= range.last;
  });
}

/// Best fit maps the fullwidth forms U+FF01 to U+FF5E onto "!" to "~", though the code pages that Wine holds lack one
/// or another of them, so the twin of every refused character counts as a lookalike of it.
constexpr char32_t kFullwidthOffset = 0xFEE0;

std::optional<char> fullwidth_twin_of(char32_t character) {
  if (character < '!' + kFullwidthOffset || character > '~' + kFullwidthOffset) {
    return std::nullopt;
  }
  return static_cast<char>(character - kFullwidthOffset);
}

bool is_visible(char c) {
  return c >= 0x20 && c < 0x7F;
}

std::optional<char> ascii_of(const CodePageLookalike& entry) {
  if (entry.form.size() != 1 || static_cast<unsigned char>(entry.form[0]) >= 0x80) {
    return std::nullopt;
  }
  return entry.form[0];
}

/// The refused ASCII that a code page turns the character into: a visible one where one code page gives a control
/// character and another something that shows.
std::optional<char> refused_ascii_of(char32_t character) {
  std::optional<char> refused;
  const auto entries = std::ranges::equal_range(kCodePageLookalikes, character, {}, &CodePageLookalike::character);
  for (const auto& entry : entries) {
    const auto ascii = ascii_of(entry);
    if (ascii && !is_allowed_ascii_in_names(*ascii) && (!refused || (!is_visible(*refused) && is_visible(*ascii)))) {
      refused = ascii;
    }
  }
  if (const auto twin = fullwidth_twin_of(character); !refused && twin && !is_allowed_ascii_in_names(*twin)) {
    refused = twin;
  }
  return refused;
}

/// Whether the character stands in a name wherever it does, but for a mark, which needs one before it.
bool is_plain_character(char32_t character, bool first) {
  if (character < 0x80) {
    return is_allowed_ascii_in_names(static_cast<char>(character));
  }
  const auto kind = class_of(character);
  return (kind == CharacterClass::Shown || (kind == CharacterClass::Mark && !first)) &&
         !is_quote_lookalike(character) && !refused_ascii_of(character);
}

/// In double quotes as a message shows it, which escapes controls, and a quote or backslash too.
std::string shown_character(std::string_view character) {
  const bool is_escaped = character == "\"" || character == "\\";
  return fmt::format(R"("{}")", is_escaped ? "\\" + std::string(character) : printable(character));
}

std::string_view reason_key_for(Unseen kind) {
  switch (kind) {
    case Unseen::Joiner: return "version_name.reason.joiner";
    case Unseen::Selector: return "version_name.reason.selector";
    case Unseen::Tag: return "version_name.reason.tag";
    case Unseen::GraphemeJoiner: return "version_name.reason.grapheme_joiner";
    case Unseen::Filler: return "version_name.reason.filler";
    case Unseen::Blank: return "version_name.reason.blank";
    case Unseen::Other: break;
  }
  return "version_name.reason.invisible";
}

/// The words for what a character of the class is, where they alone tell why a name refuses it.
std::optional<std::string_view> class_reason_key(CharacterClass kind) {
  switch (kind) {
    case CharacterClass::Control: return "version_name.reason.control";
    case CharacterClass::Format: return "version_name.reason.invisible";
    case CharacterClass::Space: return "version_name.reason.space";
    case CharacterClass::Unassigned: return "version_name.reason.unassigned";
    case CharacterClass::Shown:
    case CharacterClass::Quote:
    case CharacterClass::Mark:
    case CharacterClass::Ignorable:
    case CharacterClass::DirectionControl: break;
  }
  return std::nullopt;
}

/// Why a name cannot hold the character where it stands, `first` in its part or not, in plain words.
std::string reason_for(char32_t character, bool first) {
  if (character < 0x80) {
    return translate(is_visible(static_cast<char>(character)) ? "version_name.reason.syntax"
                                                              : "version_name.reason.control");
  }
  const auto kind = class_of(character);
  if (kind == CharacterClass::DirectionControl) {
    return translate("version_name.reason.direction");
  }
  if (const auto unseen = unseen_kind(character)) {
    return translate(reason_key_for(*unseen));
  }
  if (const auto ascii = refused_ascii_of(character)) {
    return translate("version_name.reason.code_page", {{"ascii", shown_character(std::string(1, *ascii))}});
  }
  if (const auto key = class_reason_key(kind)) {
    return translate(*key);
  }
  return translate(first && kind == CharacterClass::Mark ? "version_name.reason.lone_mark"
                                                         : "version_name.reason.quote_or_syntax");
}

std::string unicode_number(char32_t character) {
  return fmt::format("U+{:04X}", static_cast<std::uint32_t>(character));
}

}  // namespace

bool is_allowed_ascii_in_names(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) ||
         kAsciiPunctuation.find(c) != std::string_view::npos;
}

Result<void> check_name_characters(std::string_view part) {
  const auto characters = characters_of(part);
  std::vector<char32_t> numbers;
  std::ranges::transform(characters, std::back_inserter(numbers), code_point);
  for (std::size_t at = 0; at < characters.size(); ++at) {
    const bool stands =
        unseen_kind(numbers[at]) ? stands_in_its_sequence(numbers, at) : is_plain_character(numbers[at], at == 0);
    if (!stands) {
      return fail(translate("version_name.refused_character", {{"character", shown_character(characters[at])},
                                                               {"number", unicode_number(numbers[at])},
                                                               {"reason", reason_for(numbers[at], at == 0)}}));
    }
  }
  return {};
}

}  // namespace qob
