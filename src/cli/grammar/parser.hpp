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
  /// These two are also taken from the install options; the one before the subcommand wins.
  std::optional<std::string> locale;
  std::optional<std::string> log_file;
  std::uint8_t verbose = 0;
  bool do_not_track = false;
  std::optional<std::string> qev_orvik_json_path;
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
