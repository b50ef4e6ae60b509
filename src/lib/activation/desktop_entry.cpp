#include "activation/desktop_entry.hpp"

#include <algorithm>
#include <utility>

#include "activation/templates.hpp"

// A command is escaped twice: each argument for the command line, then the line like any other value.
namespace qob {
namespace {

/// After a backslash, each letter stands for the character at its position.
constexpr std::string_view kEscapeLetters = "\\nrts";
constexpr std::string_view kEscapedCharacters = "\\\n\r\t ";

std::string escape_value(std::string_view value) {
  std::string escaped;
  for (const char character : value) {
    const auto position = kEscapedCharacters.find(character);
    if (position == std::string_view::npos || character == ' ') {
      escaped += character;
    } else {
      escaped += {'\\', kEscapeLetters[position]};
    }
  }
  return escaped;
}

std::string unescape_value(std::string_view escaped) {
  std::string value;
  for (std::size_t index = 0; index < escaped.size(); ++index) {
    const bool is_escape =
        escaped[index] == '\\' && index + 1 < escaped.size() && contains(kEscapeLetters, escaped.substr(index + 1, 1));
    value += is_escape ? kEscapedCharacters[kEscapeLetters.find(escaped[++index])] : escaped[index];
  }
  return value;
}

std::string quote_argument(std::string argument) {
  for (const std::string special : {"\\", "\"", "`", "$"}) {
    argument = replace_all(argument, special, "\\" + special);
  }
  return '"' + replace_all(argument, "%", "%%") + '"';
}

Result<Strings> split_arguments(std::string_view line) {
  Strings arguments;
  bool in_argument = false;
  bool in_quotes = false;
  for (std::size_t index = 0; index < line.size(); ++index) {
    const char character = line[index];
    if (character == ' ' && !in_quotes) {
      in_argument = false;
      continue;
    }
    if (!std::exchange(in_argument, true)) {
      arguments.emplace_back();
    }
    if (character == '"') {
      in_quotes = !in_quotes;
    } else {
      const bool escapes_next = (character == '\\' && index + 1 < line.size()) || line.substr(index, 2) == "%%";
      arguments.back() += escapes_next ? line[++index] : character;
    }
  }
  if (in_quotes) {
    return fail("unclosed quote in the command");
  }
  return arguments;
}

}  // namespace

std::string render_desktop_entry(std::string_view version_name, const Strings& command, const Path& desktop) {
  Strings words(command.size());
  std::ranges::transform(command, words.begin(), quote_argument);
  return render_template("shortcut.desktop", {{"name", escape_value(version_name)},
                                              {"command", escape_value(join(words, " "))},
                                              {"desktop", escape_value(desktop.text())}});
}

Result<Strings> read_desktop_entry_command(std::string_view text) {
  const Strings lines = split_lines(text);
  auto line = std::ranges::find(lines, "[Desktop Entry]", [](const std::string& each) { return trim(each); });
  if (line == lines.end()) {
    return fail("not a desktop entry");
  }
  for (++line; line != lines.end() && !line->starts_with('['); ++line) {
    if (const auto pair = split_once(*line, "="); pair && trim(pair->first) == "Exec") {
      return split_arguments(unescape_value(trim(pair->second)));
    }
  }
  return Strings();
}

}  // namespace qob
