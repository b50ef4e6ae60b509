#include "catalogue/name_characters.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "base/pattern.hpp"
#include "base/text.hpp"
#include "base/translate.hpp"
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
constexpr std::string_view kQuoteLookalikes =
    R"(\x{201A}\x{201E}\x{300C}-\x{300F}\x{301F}\x{FE41}-\x{FE44}\x{FF62}\x{FF63}\x{FE50}-\x{FE6F}\x{2033}\x{2034})"
    R"(\x{2036}\x{2037})";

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

/// The characters that `refused_ascii_of` finds, for a class of the pattern.
std::string code_page_lookalikes() {
  std::string characters;
  const auto add = [&characters](char32_t character) {
    characters += fmt::format(R"(\x{{{:X}}})", static_cast<std::uint32_t>(character));
  };
  for (const auto& entry : kCodePageLookalikes) {
    if (const auto ascii = ascii_of(entry); ascii && !is_allowed_ascii_in_names(*ascii)) {
      add(entry.character);
    }
  }
  for (char c = '!'; c <= '~'; ++c) {
    if (!is_allowed_ascii_in_names(c)) {
      add(static_cast<char32_t>(c) + kFullwidthOffset);
    }
  }
  return characters;
}

/// One character that a name takes wherever it stands, but for a mark, which needs one before it.
const Result<Pattern>& plain_character() {
  static const Result<Pattern> pattern = Pattern::compile(fmt::format(
      R"((?s)^(?:[A-Za-z0-9{ascii}])"
      R"(|(?=[\p{{L}}\p{{M}}\p{{N}}\p{{P}}\p{{S}}])(?![\p{{Pi}}\p{{Pf}}{quotes}{lookalikes}])[^\x00-\x7F])\z)",
      fmt::arg("ascii", kAsciiPunctuation), fmt::arg("quotes", kQuoteLookalikes),
      fmt::arg("lookalikes", code_page_lookalikes())));
  return pattern;
}

bool has_property(std::string_view character, std::string_view property) {
  const auto pattern = Pattern::compile(fmt::format(R"(^\p{{{}}})", property));
  return pattern && pattern->search(character).has_value();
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

bool is_mark(std::string_view character) {
  return has_property(character, "M");
}

/// Why a name cannot hold the character where it stands, `first` in its part or not, in plain words.
std::string reason_for(std::string_view character, bool first) {
  const char32_t number = code_point(character);
  if (number < 0x80) {
    return translate(is_visible(character[0]) ? "version_name.reason.syntax" : "version_name.reason.control");
  }
  if (has_property(character, "Bidi_Control")) {
    return translate("version_name.reason.direction");
  }
  if (const auto kind = unseen_kind(number)) {
    return translate(reason_key_for(*kind));
  }
  if (const auto ascii = refused_ascii_of(number)) {
    return translate("version_name.reason.code_page", {{"ascii", shown_character(std::string(1, *ascii))}});
  }
  for (const auto& [property, key] : {std::pair{"Cc", "version_name.reason.control"},
                                      {"Cf", "version_name.reason.invisible"},
                                      {"Z", "version_name.reason.space"},
                                      {"C", "version_name.reason.unassigned"}}) {
    if (has_property(character, property)) {
      return translate(key);
    }
  }
  return translate(first && is_mark(character) ? "version_name.reason.lone_mark"
                                               : "version_name.reason.quote_or_syntax");
}

std::string unicode_number(std::string_view character) {
  return fmt::format("U+{:04X}", static_cast<std::uint32_t>(code_point(character)));
}

}  // namespace

bool is_allowed_ascii_in_names(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) ||
         kAsciiPunctuation.find(c) != std::string_view::npos;
}

Result<void> check_name_characters(std::string_view part) {
  QOB_TRY(const Pattern& pattern, plain_character());
  const auto characters = characters_of(part);
  std::vector<char32_t> numbers;
  std::ranges::transform(characters, std::back_inserter(numbers), code_point);
  for (std::size_t at = 0; at < characters.size(); ++at) {
    const bool stands = unseen_kind(numbers[at])
                            ? stands_in_its_sequence(numbers, at)
                            : pattern.search(characters[at]) && (at > 0 || !is_mark(characters[at]));
    if (!stands) {
      return fail(translate("version_name.refused_character", {{"character", shown_character(characters[at])},
                                                               {"number", unicode_number(characters[at])},
                                                               {"reason", reason_for(characters[at], at == 0)}}));
    }
  }
  return {};
}

}  // namespace qob
