#pragma once

#include <string>
#include <string_view>

#include "cli/grammar/definition.hpp"

// What is said about each way to get a command line wrong.
namespace qob::cli {

struct Mistake {
  std::string complaint;
  /// Empty when there is no advice to give.
  std::string tip;
};

Mistake invalid_text(std::string_view word);
Mistake unknown_subcommand(const CommandDefinition& program, std::string_view word);
Mistake unknown_option(const CommandDefinition& program, const CommandDefinition& command, const std::string& name);
Mistake surplus_argument(std::string_view word);
Mistake repeated_option(const Argument& option);
Mistake missing_argument(const Argument& argument);
Mistake missing_value(const Argument& option);
Mistake unwanted_value(const Argument& flag, std::string_view value);
Mistake impossible_value(const Argument& argument, std::string_view value);
Mistake refused_value(const Argument& argument, std::string_view value, const Error& reason);

}  // namespace qob::cli
