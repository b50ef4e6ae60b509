/*
 * Finds, cuts, converts and escapes text held as bytes, mostly UTF-8, without any state between
 * calls. The UTF-8 checks, the repair and `printable` all walk their input with `first_sequence`,
 * which judges one sequence at a time and tells them how far to advance. `shortened` goes word by
 * word instead and leaves the cutting to `shortened_word`. The trimming functions, `split_once`
 * and `characters_of` return views, so the caller's text must outlive their results, while the
 * splitting and converting functions return copies.
 */
#include "base/text.hpp"

#include <fmt/format.h>

namespace qob {
namespace {

char lower_letter(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

char upper_letter(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

// What `first_sequence` found. The length is at least 1 even for invalid bytes, so a loop that
// advances by it comes to an end.
struct Sequence {
  std::size_t length;
  bool valid;
  /// Whether only the end of the bytes keeps it from being valid.
  bool cut_off = false;
};

/// The first character of `bytes`, or the longest beginning of one that stands there.
Sequence first_sequence(std::string_view bytes) {
  // Reads the first byte unchecked, so `bytes` must not be empty; the callers loop only while
  // bytes are left.
  const auto lead = static_cast<unsigned char>(bytes[0]);
  // 0x80 to 0xBF continue a character, 0xC0 and 0xC1 could only begin overlong forms, and leads
  // above 0xF4 lie beyond U+10FFFF. Each of these is an invalid sequence of one byte, while ASCII
  // is a valid one.
  if (lead < 0xC2 || lead > 0xF4) {
    return {1, lead < 0x80};
  }
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The range of the second byte rules out overlong forms, surrogates and values beyond U+10FFFF.
  unsigned least = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned most = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  // The narrowed range holds for the second byte alone; the step of the loop widens it to 0x80 to
  // 0xBF for the third and fourth.
  for (std::size_t index = 1; index < length; ++index, least = 0x80, most = 0xBF) {
    // A byte past the end counts as 0, which is below every `least`, so a sequence that stops too
    // early leaves by the same return as a wrong byte.
    const unsigned next = index < bytes.size() ? static_cast<unsigned char>(bytes[index]) : 0;
    if (next < least || next > most) {
      // The length covers the bytes that were right so far, without the one that failed. E2 82 at
      // the end gives length 2 and `cut_off`; E2 28 gives length 1 without it, and 28 is then read
      // afresh as "(".
      return {index, false, index == bytes.size()};
    }
  }
  return {length, true};
}

/// A terminal acts on the control characters; the others break a line or reverse what follows it in some viewers.
bool steers_what_shows_it(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

// Meant for the codes that `steers_what_shows_it` picks out. The highest is U+2069, so four
// hexadecimal digits are enough.
std::string escaped_character(char32_t code) {
  switch (code) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default:
      return code < 0x80 ? fmt::format("\\x{:02x}", static_cast<unsigned>(code))
                         : fmt::format("\\u{:04x}", static_cast<unsigned>(code));
  }
}

/// What may stand before and after a value inside a message without being a part of it, as in "path: cause" or
/// "'name'.".
constexpr std::string_view kBeforeValues = "'\"([{<";
constexpr std::string_view kAfterValues = "'\")]}>,;:.!?";
constexpr std::string_view kCutMark = "…";

/// `end`, or the start of the character that it falls into.
std::size_t character_start(std::string_view text, std::size_t end) {
  // Steps back over continuation bytes: in "a…", whose bytes are 61 E2 80 A6, an `end` of 2
  // becomes 1. An `end` at the size of the text is a boundary already, and the check for it keeps
  // `text[end]` in range.
  while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  return end;
}

/// Whether `rest` starts with the size that follows a value already cut: " (20971520 bytes)".
bool states_size(std::string_view rest) {
  constexpr std::string_view kOpen = " (";
  constexpr std::string_view kClose = " bytes)";
  if (!rest.starts_with(kOpen)) {
    return false;
  }
  rest.remove_prefix(kOpen.size());
  const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
  // At least one digit is required, so " ( bytes)" does not count as a size.
  return digits > 0 && rest.substr(digits).starts_with(kClose);
}

/// One word of a message, with its value cut when that is too long. `rest` is what follows the word.
std::string shortened_word(std::string_view word, std::string_view rest) {
  // A cut value can still be over the limit, as 8192 bytes and the three of the mark make 8195.
  // Without the second test, shortening a message again would replace the stated size by that of
  // the cut value.
  if (word.size() <= kLongestShownValue || (word.ends_with(kCutMark) && states_size(rest))) {
    return std::string(word);
  }
  std::size_t first = std::min(word.find_first_not_of(kBeforeValues), word.size());
  // For "'name':" `first` is 1 and the last character that is not closing punctuation is at 4, so
  // the value is "name". In a word of nothing but punctuation the search can end before `first`;
  // `std::max` then makes the value empty instead of letting the length wrap around.
  std::string_view value = word.substr(first, std::max(word.find_last_not_of(kAfterValues) + 1, first) - first);
  // The punctuation alone makes such a word too long, so the word as a whole is cut as if it were
  // the value.
  if (value.size() <= kLongestShownValue) {
    first = 0;
    value = word;
  }
  return fmt::format("{}{}{} ({} bytes){}", word.substr(0, first),
                     value.substr(0, character_start(value, kLongestShownValue)), kCutMark, value.size(),
                     word.substr(first + value.size()));
}

}  // namespace

// Expects a non-empty, complete sequence and checks nothing.
char32_t code_point(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  // The shift leaves the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. "β" is CE B2: 0xCE gives 0x0E, and with six more bits from 0xB2 the result is 0x3B2.
  char32_t code = character.size() == 1 ? lead : lead & (0x7F >> character.size());
  for (const char byte : character.substr(1)) {
    code = code << 6 | (static_cast<unsigned char>(byte) & 0x3F);
  }
  return code;
}

std::vector<std::string_view> characters_of(std::string_view text) {
  std::vector<std::string_view> characters;
  std::size_t start = 0;
  // Looks for the end of each character, so it starts at 1 and runs up to the size, where the last
  // one is closed. Empty text gives no characters. Stray continuation bytes join what stands
  // before them, so the pieces put together are the text again.
  for (std::size_t at = 1; at <= text.size(); ++at) {
    if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      characters.push_back(text.substr(start, at - start));
      start = at;
    }
  }
  return characters;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string_view trim(std::string_view text, std::string_view characters) {
  return trim_end(trim_start(text, characters), characters);
}

std::string_view trim_start(std::string_view text, std::string_view characters) {
  // When everything is trimmed the search gives `npos`, which `substr` would reject with an
  // exception; the minimum makes it the end of the text.
  return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view trim_end(std::string_view text, std::string_view characters) {
  const auto last = text.find_last_not_of(characters);
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

Strings split(std::string_view text, std::string_view separators) {
  Strings pieces;
  while (true) {
    const auto end = text.find_first_of(separators);
    // Without a further separator `end` is `npos`, and `substr` takes all that is left. "a,,b,"
    // split at "," gives "a", "", "b" and "".
    pieces.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) {
      return pieces;
    }
    text.remove_prefix(end + 1);
  }
}

Strings split_words(std::string_view text, std::string_view separators) {
  Strings words = split(text, separators);
  std::erase(words, "");
  return words;
}

Strings split_lines(std::string_view text) {
  Strings lines = split(text, "\n");
  // `back` is allowed because `split` returns at least one piece. Empty text therefore gives no
  // lines, and a lone line feed gives one empty line.
  if (lines.back().empty()) {
    lines.pop_back();
  }
  for (auto& line : lines) {
    if (line.ends_with('\r')) {
      line.pop_back();
    }
  }
  return lines;
}

std::optional<std::pair<std::string_view, std::string_view>> split_once(std::string_view text,
                                                                        std::string_view marker) {
  const auto position = text.find(marker);
  if (position == std::string_view::npos) {
    return std::nullopt;
  }
  return std::pair(text.substr(0, position), text.substr(position + marker.size()));
}

std::string join(std::span<const std::string> pieces, std::string_view separator) {
  return fmt::format("{}", fmt::join(pieces, separator));
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  // An empty `from` would match at the start forever without using up any text, so it counts as
  // not found and the text comes back unchanged. The search goes on behind each match, so a `to`
  // that contains `from` is not replaced again.
  while (const auto halves = from.empty() ? std::nullopt : split_once(text, from)) {
    replaced.append(halves->first).append(to);
    text = halves->second;
  }
  return replaced.append(text);
}

std::string to_lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), lower_letter);
  return lower;
}

std::string to_upper(std::string_view text) {
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), upper_letter);
  return upper;
}

bool equals_ignoring_case(std::string_view left, std::string_view right) {
  return std::ranges::equal(left, right, {}, lower_letter, lower_letter);
}

bool is_digit(char character) {
  return character >= '0' && character <= '9';
}

std::string to_hex(std::string_view bytes) {
  std::string hex;
  // The unsigned type matters: a negative `char` would not come out as two digits.
  for (const unsigned char byte : bytes) {
    hex += fmt::format("{:02x}", byte);
  }
  return hex;
}

bool is_valid_utf8(std::string_view bytes) {
  return !find_utf8_fault(bytes);
}

std::optional<std::string> find_utf8_fault(std::string_view bytes) {
  for (std::size_t index = 0; index < bytes.size();) {
    const auto sequence = first_sequence(bytes.substr(index));
    // Has to come before the test of `valid`, since a sequence that is cut off is invalid as well
    // and would get the other message.
    if (sequence.cut_off) {
      return fmt::format("incomplete utf-8 byte sequence from index {}", index);
    }
    if (!sequence.valid) {
      return fmt::format("invalid utf-8 sequence of {} bytes from index {}", sequence.length, index);
    }
    index += sequence.length;
  }
  return std::nullopt;
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string text;
  while (!bytes.empty()) {
    const auto sequence = first_sequence(bytes);
    // One U+FFFD stands for the whole invalid sequence, not for each byte: E2 82 28 becomes one
    // U+FFFD and "(".
    text += sequence.valid ? bytes.substr(0, sequence.length) : "\uFFFD";
    bytes.remove_prefix(sequence.length);
  }
  return text;
}

std::string printable(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const auto sequence = first_sequence(text);
    const auto character = text.substr(0, sequence.length);
    // Invalid bytes are shown one by one and kept from `code_point`, which relies on a whole
    // sequence.
    if (!sequence.valid) {
      for (const unsigned char byte : character) {
        shown += fmt::format("\\x{:02x}", byte);
      }
    } else if (const auto code = code_point(character); steers_what_shows_it(code)) {
      shown += escaped_character(code);
    } else {
      shown += character;
    }
    text.remove_prefix(sequence.length);
  }
  return shown;
}

std::string shortened(std::string_view text) {
  // No word can be longer than the text, so nothing would be cut.
  if (text.size() <= kLongestShownValue) {
    return std::string(text);
  }
  std::string shown;
  for (std::size_t start = 0; start < text.size();) {
    // Each pass copies the white space from `start` to `gap` as it is, then handles the word from
    // `gap` to `end`. White space at the end of the text leaves an empty word, which adds nothing.
    const std::size_t gap = std::min(text.find_first_not_of(kWhiteSpace, start), text.size());
    const std::size_t end = std::min(text.find_first_of(kWhiteSpace, gap), text.size());
    shown.append(text.substr(start, gap - start));
    shown += shortened_word(text.substr(gap, end - gap), text.substr(end));
    start = end;
  }
  if (shown.size() <= kLongestShownMessage) {
    return shown;
  }
  // A text of many short words, such as the output of a program, whose end usually says what went wrong.
  const std::string_view whole = shown;
  const std::size_t head = character_start(whole, kLongestShownValue);
  // The start of the tail may move back by a few bytes to keep a character whole. It cannot reach
  // the head, because `whole` is longer than four times `kLongestShownValue`. The size stated in
  // the middle is that of the original text, not of `whole`.
  const std::size_t tail = character_start(whole, whole.size() - kLongestShownValue);
  return fmt::format("{}… ({} bytes) …{}", whole.substr(0, head), text.size(), whole.substr(tail));
}

std::string debug_text(std::string_view text) {
  std::string shown = "\"";
  for (const char character : text) {
    switch (character) {
      case '"': shown += "\\\""; break;
      case '\\': shown += "\\\\"; break;
      case '\0': shown += "\\0"; break;
      case '\n': shown += "\\n"; break;
      case '\r': shown += "\\r"; break;
      case '\t': shown += "\\t"; break;
      default:
        const auto code = static_cast<unsigned char>(character);
        shown += code < 0x20 || code == 0x7F ? fmt::format("\\u{{{:x}}}", code) : std::string(1, character);
    }
  }
  return shown + '"';
}

std::string debug_list(std::span<const std::string> texts) {
  Strings shown;
  std::ranges::transform(texts, std::back_inserter(shown), debug_text);
  return "[" + join(shown, ", ") + "]";
}

}  // namespace qob
