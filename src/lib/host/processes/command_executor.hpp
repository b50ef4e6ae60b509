#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/processes/process.hpp"

// The usual ways to run a program or a script. Only a failed start is an error, and only the visible forms may open a
// console window.
namespace qob {

/// These three give the child no input and capture both outputs.
Result<CommandOutput> execute_command(const std::string& program, const Strings& arguments);
Result<CommandOutput> execute_command_with_env(const std::string& program, const Strings& arguments,
                                               const Variables& environment);
Result<CommandOutput> execute_command_with_dir(const std::string& program, const Strings& arguments,
                                               const Path& directory);

/// Runs scripts in the host's language: PowerShell on Windows, bash elsewhere. Each run has a private file of its own.
/// An empty `directory` means the process's own.
class CommandExecutor {
 public:
  /// Captures both outputs.
  static Result<CommandOutput> run_script(std::string_view script, const Path& directory = {});
  /// Shares the console with a script that does a step of this process's work, and returns its exit code. Meanwhile
  /// Ctrl-C is the script's, and once the script has ended it interrupts this process too.
  static Result<std::uint32_t> run_step_visible(std::string_view script, const Path& directory = {});
  /// Shares the console with the user's own command or shell, and returns its exit code. Its Ctrl-C stays its own,
  /// and a qob that is killed leaves it running with what it started, as a shell that dies would.
  static Result<std::uint32_t> run_users_script(std::string_view script, const Path& directory = {});
  /// Runs the script without a console window, and returns its exit code. Ctrl-C meanwhile is this process's own.
  static Result<std::uint32_t> run_script_hidden(std::string_view script, const Path& directory = {});
};

}  // namespace qob
