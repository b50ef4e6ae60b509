#include "host/processes/command_line.hpp"

namespace qob {
namespace {

/// Backslashes are plain characters to the runtime, except before a quote, where each must be doubled.
std::string quoted(std::string_view argument, char quote_escape) {
  std::string text = "\"";
  std::size_t backslashes = 0;
  for (const char character : argument) {
    if (character == '"') {
      text.append(backslashes, '\\') += quote_escape;
    }
    backslashes = character == '\\' ? backslashes + 1 : 0;
    text += character;
  }
  return text.append(backslashes, '\\') + '"';
}

bool is_plain_word_to_cmd(std::string_view argument) {
  return !argument.empty() && std::ranges::all_of(to_lower(argument), [](char character) {
    return (character >= 'a' && character <= 'z') || is_digit(character) || contains(R"(+-./:@\_)", {&character, 1});
  });
}

/// To cmd.exe a doubled quote keeps what follows quoted. "%" has no escape, so an expansion that yields nothing is put
/// behind each, and takes away its chance to open a name.
std::string quoted_for_cmd(std::string_view argument) {
  return replace_all(quoted(argument, '"'), "%", "%%cd:~,%");
}

}  // namespace

std::string windows_command_line(std::string_view program, const Strings& arguments) {
  // The program's name knows no escapes, and needs none: no file name holds a quote.
  std::string line = fmt::format("\"{}\"", program);
  for (const auto& argument : arguments) {
    const bool plain = !argument.empty() && argument.find_first_of(" \t\n\v\r\"") == std::string::npos;
    line += " " + (plain ? argument : quoted(argument, '\\'));
  }
  return line;
}

bool is_batch_file(std::string_view program) {
  // Windows drops dots and blanks from the end of a name.
  const std::string name = to_lower(trim_end(program, ". "));
  return name.ends_with(".bat") || name.ends_with(".cmd");
}

Result<std::string> batch_command_line(std::string_view batch_file, const Strings& arguments) {
  std::string command = quoted_for_cmd(batch_file);
  for (const auto& argument : arguments) {
    command += " " + (is_plain_word_to_cmd(argument) ? argument : quoted_for_cmd(argument));
  }
  if (command.find_first_of("\r\n") != std::string::npos) {
    return fail(Error{"a batch file cannot take an argument with a line break", ErrorKind::InvalidInput});
  }
  // Extensions on for the "%" trick, no "!" expansion, no AutoRun commands; the outer quotes are taken off.
  return fmt::format("cmd.exe /e:ON /v:OFF /d /c \"{}\"", command);
}

std::string windows_environment_block(Variables variables) {
  std::ranges::sort(variables, {}, [](const auto& variable) { return to_upper(variable.first); });
  std::string block;
  for (const auto& [name, value] : variables) {
    block += name + '=' + value + '\0';
  }
  return block + '\0';
}

}  // namespace qob
