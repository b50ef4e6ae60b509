#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "base/text.hpp"
#include "cli/grammar/matches.hpp"

namespace qob::cli {

/// A command line that was accepted.
struct Cli {
  /// The subcommand's name.
  std::optional<std::string> command;
  /// The subcommand's own arguments.
  Matches arguments;
  std::optional<std::string> locale;
  std::optional<std::string> log_file;
  std::uint8_t verbose = 0;
  bool do_not_track = false;
  std::optional<std::string> qev_orvik_json_path;

  /// The option before the subcommand, else the install option of the same name.
  [[nodiscard]] std::optional<std::string> chosen_locale() const { return locale ? locale : arguments.text("locale"); }
  [[nodiscard]] std::optional<std::string> chosen_log_file() const {
    return log_file ? log_file : arguments.text("log_file");
  }
};

/// Why there is nothing to run.
struct ParseError {
  /// Whether help or the version was asked for, which is no mistake.
  bool requested = false;
  /// All that is to be shown, with its styles.
  std::string text;
};

/// `words` are the program's arguments without its name.
Result<Cli, ParseError> parse_command_line(const Strings& words);

}  // namespace qob::cli
