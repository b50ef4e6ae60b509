#include "cli/grammar/definition.hpp"

#include <algorithm>
#include <iterator>

namespace qob::cli {
namespace {

std::vector<Argument> of_kind(const std::vector<Argument>& arguments, bool positional) {
  std::vector<Argument> found;
  std::ranges::copy_if(arguments, std::back_inserter(found),
                       [&](const Argument& argument) { return argument.positional == positional; });
  return found;
}

}  // namespace

std::optional<std::string> Argument::long_name() const {
  return positional ? std::nullopt : std::optional("--" + replace_all(id, "_", "-"));
}

std::optional<std::string> Argument::short_name() const {
  return letter == 0 ? std::nullopt : std::optional(std::string{'-', letter});
}

Strings Argument::names() const {
  Strings existing;
  for (const auto& name : {short_name(), long_name()}) {
    if (name) {
      existing.push_back(*name);
    }
  }
  return existing;
}

std::string Argument::placeholder() const {
  if (!takes_value()) {
    return "";
  }
  const auto name = value_name.empty() ? to_upper(id) : value_name;
  return positional && !required ? fmt::format("[{}]", name) : fmt::format("<{}>", name);
}

Strings Argument::possible_values() const {
  return takes == Takes::Boolean || takes == Takes::Nothing ? Strings{"true", "false"} : choices;
}

const CommandDefinition* CommandDefinition::find_subcommand(std::string_view wanted) const {
  const auto found = std::ranges::find(subcommands, wanted, &CommandDefinition::name);
  return found == subcommands.end() ? nullptr : &*found;
}

Strings CommandDefinition::subcommand_names() const {
  Strings names;
  std::ranges::transform(subcommands, std::back_inserter(names), &CommandDefinition::name);
  return names;
}

std::vector<Argument> CommandDefinition::options() const {
  return of_kind(arguments, false);
}

std::vector<Argument> CommandDefinition::positionals() const {
  return of_kind(arguments, true);
}

}  // namespace qob::cli
