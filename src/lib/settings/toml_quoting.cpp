/*
 * Writes strings and keys as TOML, choosing the form by the characters they hold. Values try
 * single quotes, then the two multi-line forms, and fall back on escapes; keys can only be bare or
 * on one line. The helpers that build a form rely on the caller to have ruled out what that form
 * cannot hold.
 */
#include "settings/toml_quoting.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/text.hpp"

namespace qob {
namespace {

constexpr std::string_view kBareKeyCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
constexpr std::string_view kBasicMultiLine = R"(""")";
constexpr std::string_view kLiteralMultiLine = "'''";

/// Whether no form of string can hold the character as it is.
bool is_control(unsigned char character) {
  // Taking the character as unsigned keeps the bytes of multi-byte UTF-8, from 0x80 up, out of the
  // first range. A carriage return counts as a control character, a tab and a line feed do not.
  return (character < 0x20 && character != '\t' && character != '\n') || character == 0x7F;
}

bool holds_any(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

std::string escape(char character) {
  switch (character) {
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\f': return "\\f";
    case '\r': return "\\r";
    case '\\': return "\\\\";
    case '"': return "\\\"";
    default: return is_control(character) ? fmt::format("\\u{:04X}", int{character}) : std::string(1, character);
  }
}

/// A reader drops the line feed that follows an opening delimiter, so one of the text's own is safe behind it.
std::string multi_line(std::string_view delimiter, std::string_view body) {
  return fmt::format("{0}{1}{2}{0}", delimiter, contains(body, "\n") ? "\n" : "", body);
}

std::string basic_string(std::string_view text) {
  std::string body;
  for (const char character : text) {
    body += escape(character);
  }
  return '"' + body + '"';
}

std::string multi_line_basic_string(std::string_view text) {
  std::string body;
  int bare_quotes = 0;
  for (const char character : text) {
    // Three quotes in a row would end the string, so every third one of a run is escaped and the
    // count starts again. Five quotes become ""\""", and the two bare ones at the end may stand
    // directly before the closing delimiter.
    bare_quotes = character == '"' && bare_quotes < 2 ? bare_quotes + 1 : 0;
    body += bare_quotes > 0 || character == '\n' ? std::string(1, character) : escape(character);
  }
  return multi_line(kBasicMultiLine, body);
}

// Single quotes know no escapes, so the text must not hold a single quote, a line feed or a
// control character. They are used only where double quotes would need an escape: C:\qev becomes
// 'C:\qev', while plain text is left to the basic form.
bool fits_single_quotes_only(std::string_view text) {
  return holds_any(text, "\\\"") && !holds_any(text, "'\n") && std::ranges::none_of(text, is_control);
}

}  // namespace

std::string quote_toml_string(std::string_view text) {
  if (fits_single_quotes_only(text)) {
    return fmt::format("'{}'", text);
  }
  if (std::ranges::none_of(text, is_control) && holds_any(text, "\\\"\n")) {
    // A backslash would need an escape in the basic form, so C:\it's goes on to the literal one
    // and becomes '''C:\it's'''.
    if (!contains(text, "\\") && !contains(text, kBasicMultiLine)) {
      return multi_line_basic_string(text);
    }
    if (!contains(text, kLiteralMultiLine)) {
      return multi_line(kLiteralMultiLine, text);
    }
  }
  // Reached by plain text, which needs no escapes, and by text that fits none of the forms above,
  // such as one with a control character.
  return contains(text, "\n") ? multi_line_basic_string(text) : basic_string(text);
}

std::string quote_toml_key(std::string_view key) {
  // A dot is not a bare character: unquoted, 5.1 would be read as a table 5 with a key 1. An empty
  // key must be quoted too.
  if (!key.empty() && key.find_first_not_of(kBareKeyCharacters) == std::string_view::npos) {
    return std::string(key);
  }
  // Multi-line strings are not allowed as keys, so a line feed ends up as an escape in the basic
  // form.
  return fits_single_quotes_only(key) ? fmt::format("'{}'", key) : basic_string(key);
}

}  // namespace qob
