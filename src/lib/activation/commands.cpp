#include "activation/commands.hpp"

#include "activation/templates.hpp"
#include "base/log.hpp"
#include "base/quoting.hpp"
#include "host/processes/command_executor.hpp"

namespace qob {
namespace {

// A script file ends with 0 whatever failed in it. `$?` alone misses a program that failed inside a function, and the
// framework's commands are functions. The empty line ends a command whose last character continues its line.
constexpr std::string_view kPowerShellExit = R"(

$_QobSucceeded = $?
if ($LASTEXITCODE) { exit $LASTEXITCODE }
if (-not $_QobSucceeded) { exit 1 }
)";

/// Sources the script in `$1`. The user's shell may be of any kind and would not inherit the framework's commands, so
/// each becomes a small program on PATH for as long as that shell runs.
std::string shell_launcher() {
  return render_template("open_shell.sh", {});
}

using ScriptRunner = Result<std::uint32_t> (*)(std::string_view script, const Path& directory);

Result<std::uint32_t> run_with_activation_script(ScriptRunner run, std::string_view kind, const Path& script,
                                                 std::string_view command, const Path& directory) {
  log::debug("Running {} using activation script {}", kind, script);
  if (!directory.empty()) {
    log::debug("Running {} in directory {}", kind, directory);
  }
  return run(command_script(script, command, current_host()), directory)
      .map_error(context("Failed to execute command"));
}

}  // namespace

std::string command_script(const Path& script, std::string_view command, Host host) {
  if (host != Host::Windows) {
    return fmt::format(". {} || exit\n{}", quote_shell(script.text()), command);
  }
  // The activation runs programs too, and their failures are not the command's.
  return fmt::format(". {}\n$global:LASTEXITCODE = 0\n{}{}", quote_powershell(script.text()), command, kPowerShellExit);
}

std::string interactive_shell_script(const Path& script, Host host) {
  if (host != Host::Windows) {
    return fmt::format("set -- {}\n{}", quote_shell(script.text()), shell_launcher());
  }
  return fmt::format(". {}\r\npowershell -NoExit -NoLogo{}", quote_powershell(script.text()), kPowerShellExit);
}

Strings interactive_shell_arguments(const Path& script) {
  return {"bash", "-c", shell_launcher(), "qob", script.text()};
}

Result<std::uint32_t> run_command_with_activation_script(const Path& script, std::string_view command,
                                                         const Path& directory) {
  return run_with_activation_script(CommandExecutor::run_users_script, "command", script, command, directory);
}

Result<std::uint32_t> run_step_with_activation_script(const Path& script, std::string_view command,
                                                      const Path& directory) {
  return run_with_activation_script(CommandExecutor::run_step_visible, "step", script, command, directory);
}

Result<std::uint32_t> run_headless_command_with_activation_script(const Path& script, std::string_view command,
                                                                  const Path& directory) {
  return run_with_activation_script(CommandExecutor::run_script_hidden, "headless command", script, command, directory);
}

Result<std::uint32_t> open_interactive_shell(const Path& script) {
  log::debug("Starting interactive shell using activation script {}", script);
  return CommandExecutor::run_users_script(interactive_shell_script(script, current_host()))
      .map_error(context("Failed to start interactive shell"));
}

}  // namespace qob
