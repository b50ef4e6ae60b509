#pragma once

#include "cli/grammar/definition.hpp"

// The one description of qob's command line. Parsing, help, completions and the JSON form all read it.
namespace qob::cli {

/// The options that stand both before the subcommand and among the install options.
Argument locale_option();
Argument verbose_option();
Argument log_file_option();

/// The command line as it is declared.
CommandDefinition build_cli_command();

/// The command line as it is accepted: with `help`, `--help` and `--version`, and the global options repeated in each
/// subcommand.
CommandDefinition finalised_cli_command();

}  // namespace qob::cli
