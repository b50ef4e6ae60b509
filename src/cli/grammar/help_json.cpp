#include "cli/grammar/help_json.hpp"

#include "base/json.hpp"
#include "base/version.hpp"

namespace qob::cli {
namespace {

Json arg_to_json(const std::vector<Argument>& arguments) {
  auto list = Json::array();
  for (const auto& argument : arguments) {
    const auto values = argument.possible_values();
    list.push_back({
        {"default_value", argument.default_value},
        {"help", argument.help},
        {"id", argument.id},
        {"long", argument.long_name()},
        {"possible_values", values.empty() ? Json() : Json(values)},
        {"required", argument.required},
        {"short", argument.short_name()},
    });
  }
  return list;
}

}  // namespace

std::string command_to_json(const CommandDefinition& program) {
  auto subcommands = Json::array();
  for (const auto& command : program.subcommands) {
    subcommands.push_back({{"about", command.about}, {"args", arg_to_json(command.arguments)}, {"name", command.name}});
  }
  return to_pretty_json({
      {"about", program.about},
      {"global_args", arg_to_json(program.arguments)},
      {"name", program.name},
      {"subcommands", subcommands},
      {"version", program_version()},
  });
}

}  // namespace qob::cli
