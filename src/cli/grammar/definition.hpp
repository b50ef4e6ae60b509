#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/text.hpp"

// The terms in which a command line is described.
namespace qob::cli {

/// What an argument takes.
enum class Takes {
  Text,
  Path,         ///< A text for which shells offer file names.
  List,         ///< Items separated by commas.
  ListOrEmpty,  ///< The same, but the empty text is no list at all.
  Boolean,      ///< "true" or "false".
  Nothing,      ///< A flag.
  Count,        ///< A flag that may be repeated.
};

/// Returns the text to store, or why the value is refused.
using ValueCheck = Result<std::string> (*)(const std::string& value);

struct Argument {
  /// The long name and the value's name follow from it: "log_file" is `--log-file <LOG_FILE>`.
  std::string id;
  char letter = 0;
  Takes takes = Takes::Text;
  bool positional = false;
  bool required = false;
  /// Also accepted after the subcommand.
  bool global = false;
  /// In place of the name that follows from the id.
  std::string value_name;
  Strings choices;
  std::optional<std::string> default_value;
  ValueCheck check = nullptr;
  std::optional<std::string> help;

  [[nodiscard]] bool takes_value() const { return takes != Takes::Nothing && takes != Takes::Count; }
  /// With their dashes; absent for an argument that has no such name.
  [[nodiscard]] std::optional<std::string> long_name() const;
  [[nodiscard]] std::optional<std::string> short_name() const;
  /// Those of the two that exist, the short one first.
  [[nodiscard]] Strings names() const;
  /// "<PATH>", or "[PATH]" for an optional positional argument; empty for a flag.
  [[nodiscard]] std::string placeholder() const;
  /// Empty when any value will do.
  [[nodiscard]] Strings possible_values() const;
};

struct CommandDefinition {
  std::string name;
  std::string about;
  /// What `--help` shows in place of `about`, unless it is empty.
  std::string long_about;
  std::vector<Argument> arguments;
  std::vector<CommandDefinition> subcommands;

  [[nodiscard]] const CommandDefinition* find_subcommand(std::string_view wanted) const;
  [[nodiscard]] Strings subcommand_names() const;
  /// These two keep the order of `arguments`.
  [[nodiscard]] std::vector<Argument> options() const;
  [[nodiscard]] std::vector<Argument> positionals() const;
};

}  // namespace qob::cli
