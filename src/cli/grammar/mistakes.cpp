#include "cli/grammar/mistakes.hpp"

#include "cli/grammar/near_match.hpp"
#include "cli/terminal/style.hpp"
#include "cli/terminal/text_layout.hpp"

namespace qob::cli {
namespace {

std::string quoted(Style look, std::string_view text) {
  return fmt::format("'{}'", styled(look, printable(text)));
}

std::string name_of(const Argument& argument) {
  return quoted(style::kLiteral, trim(argument.long_name().value_or("") + " " + argument.placeholder()));
}

std::string listed_values(const Argument& argument) {
  Strings values;
  for (const auto& value : argument.possible_values()) {
    values.push_back(styled(style::kValid, value));
  }
  return values.empty() ? "" : fmt::format("\n  [possible values: {}]", join(values, ", "));
}

std::string similar(std::string_view kind, std::string_view typed, const Strings& candidates) {
  const auto match = near_match(typed, candidates);
  return match ? fmt::format("a similar {} exists: {}", kind, quoted(style::kValid, *match)) : "";
}

std::string advice_on_option(const CommandDefinition& program, const CommandDefinition& command,
                             const std::string& name) {
  for (const auto& option : program.options()) {
    if (contains(option.names(), name)) {
      return fmt::format("{} goes before the subcommand", quoted(style::kValid, name));
    }
  }
  Strings long_names;
  for (const auto& option : command.options()) {
    long_names.push_back(*option.long_name());
  }
  auto tip = similar("argument", name, long_names);
  if (tip.empty() && !command.positionals().empty()) {
    return fmt::format("to pass it as a value, put {} before it", quoted(style::kValid, "--"));
  }
  return tip;
}

}  // namespace

Mistake invalid_text(std::string_view word) {
  return {fmt::format("invalid UTF-8 in the argument {}", quoted(style::kInvalid, word))};
}

Mistake unknown_subcommand(const CommandDefinition& program, std::string_view word) {
  return {fmt::format("unrecognized subcommand {}", quoted(style::kInvalid, word)),
          similar("subcommand", word, program.subcommand_names())};
}

Mistake unknown_option(const CommandDefinition& program, const CommandDefinition& command, const std::string& name) {
  return {surplus_argument(name).complaint, advice_on_option(program, command, name)};
}

Mistake surplus_argument(std::string_view word) {
  return {fmt::format("unexpected argument {} found", quoted(style::kInvalid, word))};
}

Mistake repeated_option(const Argument& option) {
  return {fmt::format("the argument {} cannot be used multiple times", name_of(option))};
}

Mistake missing_argument(const Argument& argument) {
  return {fmt::format("the required argument {} was not provided{}", name_of(argument), listed_values(argument))};
}

Mistake missing_value(const Argument& option) {
  return {fmt::format("a value is required for {} but none was supplied{}", name_of(option), listed_values(option))};
}

Mistake unwanted_value(const Argument& flag, std::string_view value) {
  return {fmt::format("unexpected value {} for {}, which takes none", quoted(style::kInvalid, value), name_of(flag))};
}

Mistake impossible_value(const Argument& argument, std::string_view value) {
  return {fmt::format("invalid value {} for {}{}", quoted(style::kInvalid, value), name_of(argument),
                      listed_values(argument)),
          similar("value", value, argument.possible_values())};
}

Mistake refused_value(const Argument& argument, std::string_view value, const Error& reason) {
  return {fmt::format("invalid value {} for {}: {}", quoted(style::kInvalid, value), name_of(argument),
                      printable(reason.message))};
}

}  // namespace qob::cli
