#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "base/text.hpp"
#include "host/host.hpp"
#include "host/path.hpp"

// Commands and shells in the environment of an activation script. A command is a text in the host's script language.
namespace qob {

/// These four wait for the end and return the exit code, which is not 0 when the command failed. An empty `directory`
/// means the process's own.
///
/// The user's own command, and below the user's own shell: a qob that is killed leaves them running, as a dying shell
/// would.
Result<std::uint32_t> run_command_with_activation_script(const Path& script, std::string_view command,
                                                         const Path& directory = {});
/// For a command that does a step of this run in the console: Ctrl-C there interrupts the run too.
Result<std::uint32_t> run_step_with_activation_script(const Path& script, std::string_view command,
                                                      const Path& directory = {});
Result<std::uint32_t> run_headless_command_with_activation_script(const Path& script, std::string_view command,
                                                                  const Path& directory = {});
Result<std::uint32_t> open_interactive_shell(const Path& script);

/// The scripts that those run.
std::string command_script(const Path& script, std::string_view command, Host host);
std::string interactive_shell_script(const Path& script, Host host);

/// Outside Windows: the program and the arguments with which a terminal opens that same interactive shell.
Strings interactive_shell_arguments(const Path& script);

}  // namespace qob
