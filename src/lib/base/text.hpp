#pragma once

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qob {

using Strings = std::vector<std::string>;

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

bool contains(std::string_view text, std::string_view part);

template <class T, class Value>
bool contains(const std::vector<T>& list, const Value& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

/// The results of these three point into `text`.
std::string_view trim(std::string_view text, std::string_view characters = kWhiteSpace);
std::string_view trim_start(std::string_view text, std::string_view characters = kWhiteSpace);
std::string_view trim_end(std::string_view text, std::string_view characters = kWhiteSpace);

/// Splits at each of the `separators` and keeps empty pieces: the empty text gives one empty piece.
Strings split(std::string_view text, std::string_view separators);
/// The same, without the empty pieces.
Strings split_words(std::string_view text, std::string_view separators = kWhiteSpace);
/// Splits at line feeds and drops a carriage return before each. A final line feed starts no further line.
Strings split_lines(std::string_view text);
/// What stands before and after the first `marker`. Both point into `text`.
std::optional<std::pair<std::string_view, std::string_view>> split_once(std::string_view text, std::string_view marker);

std::string join(std::span<const std::string> pieces, std::string_view separator);
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

/// The `name` of each record, in their order.
template <class Record>
Strings names_of(const std::vector<Record>& records) {
  Strings names;
  for (const auto& record : records) {
    names.push_back(record.name);
  }
  return names;
}

/// These three know the case of ASCII letters only.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
bool equals_ignoring_case(std::string_view left, std::string_view right);

bool is_digit(char character);
/// Two lower-case digits for each byte.
std::string to_hex(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);
/// Says where `bytes` first stop being UTF-8; absent when they never do.
std::optional<std::string> find_utf8_fault(std::string_view bytes);
/// Replaces each invalid sequence by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

/// The number of one character, given as its whole UTF-8 sequence. A lone byte stands for itself.
char32_t code_point(std::string_view character);
/// The characters of UTF-8 text, each as its bytes; one begins at each byte that does not continue another.
std::vector<std::string_view> characters_of(std::string_view text);

/// Outside text as it may be shown on a terminal, in a prompt or in a log record: one line that cannot steer what shows
/// it. Control characters (C0, DEL, C1), the line and paragraph separators and the marks that turn the direction of
/// text become escapes such as `\x1b`, `\n` or `\u009b`, and so do the bytes of invalid UTF-8 (`\xff`). Backslashes
/// stay, so that a Windows path reads as it is and a shown text is shown alike again.
std::string printable(std::string_view text);

/// The most of one value that a log record or a message shows: twice the longest path that Linux takes, so that real
/// paths, addresses and a page or two of a program's errors are shown whole, while a record stays a line to read.
inline constexpr std::size_t kLongestShownValue = 8192;

/// The most of a message that is shown when its values have been cut.
inline constexpr std::size_t kLongestShownMessage = 4 * kLongestShownValue;

/// `text`, a value or a message that holds values, with each value longer than `kLongestShownValue` cut to its first
/// bytes, before a character, and its own length: "abc… (20971520 bytes): File name too long". A value is a word,
/// without the quotes, brackets and colons around it, and one that was cut before keeps the length that it states.
/// What the message says around its values stays; only of a text still longer than `kLongestShownMessage` is the
/// middle left out, so that its end, which tells what went wrong, is shown too.
std::string shortened(std::string_view text);

/// For messages: in double quotes, with quotes, backslashes and control characters escaped.
std::string debug_text(std::string_view text);
/// For messages: `["a", "b"]`.
std::string debug_list(std::span<const std::string> texts);

/// Reads a decimal number that fills all of `text` and fits `Number`. One leading "+" is allowed.
template <class Number>
std::optional<Number> parse_number(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && is_digit(text[1])) {
    text.remove_prefix(1);
  }
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return number;
}

}  // namespace qob
