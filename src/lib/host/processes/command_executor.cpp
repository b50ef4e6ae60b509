#include "host/processes/command_executor.hpp"

#include "host/files.hpp"
#include "host/powershell.hpp"
#include "host/processes/interrupt.hpp"
#include "host/processes/work_stop.hpp"
#include "host/search_path.hpp"
#include "host/temporary.hpp"

namespace qob {
namespace {

/// Writes the script into `folder`, and returns the command that runs it.
Result<Command> prepare_script(std::string_view script, const Path& folder) {
  const Path file = folder / fmt::format("orvik_script_{}.{}", current_process_id(), on_windows() ? "ps1" : "sh");
  const auto search_path = environment_variable("PATH").value_or("");
  if (on_windows()) {
    QOB_CHECK(write_file(file, powershell_script_file(script, search_path)));
    return Command{.program = find_powershell(), .arguments = powershell_arguments(file)};
  }
  QOB_CHECK(write_file(file, script));
  return Command{.program = locate_program("bash", search_path).value_or("/bin/bash").text(),
                 .arguments = {file.text()}};
}

/// How a script runs: `Command` with its program and arguments left out.
struct ScriptRun {
  Stream outputs = Stream::Pipe;
  ConsoleWindow console = ConsoleWindow::None;
  bool users_own = false;
};

Result<CommandOutput> run_script_with(std::string_view script, const Path& directory, const ScriptRun& how) {
  QOB_TRY(const auto folder, TemporaryDirectory::create());
  QOB_TRY(auto command, prepare_script(script, folder.path()));
  command.directory = directory;
  command.input = Stream::Inherit;
  command.output = how.outputs;
  command.errors = how.outputs;
  command.console = how.console;
  command.users_own = how.users_own;
  return run_command(command);
}

Result<std::uint32_t> run_script_uncaptured(std::string_view script, const Path& directory, ScriptRun how) {
  how.outputs = Stream::Inherit;
  QOB_TRY(const auto ended, run_script_with(script, directory, how));
  return ended.status;
}

struct VisibleEnd {
  Result<std::uint32_t> status;
  /// Whether Ctrl-C came while the script had the keyboard.
  bool interrupted;
};

VisibleEnd run_script_at_the_keyboard(std::string_view script, const Path& directory, ScriptRun how) {
  const KeyboardLeftToChild keyboard;
  how.console = ConsoleWindow::Shared;
  auto status = run_script_uncaptured(script, directory, how);
  const bool interrupted = keyboard.interrupted(status.value_or(0));
  return {.status = std::move(status), .interrupted = interrupted};
}

}  // namespace

Result<CommandOutput> execute_command(const std::string& program, const Strings& arguments) {
  return run_command_of_work({.program = program, .arguments = arguments});
}

Result<CommandOutput> execute_command_with_env(const std::string& program, const Strings& arguments,
                                               const Variables& environment) {
  return run_command_of_work({.program = program, .arguments = arguments, .environment = environment});
}

Result<CommandOutput> execute_command_with_dir(const std::string& program, const Strings& arguments,
                                               const Path& directory) {
  return run_command_of_work({.program = program, .arguments = arguments, .directory = directory});
}

Result<CommandOutput> CommandExecutor::run_script(std::string_view script, const Path& directory) {
  return run_script_with(script, directory, {});
}

Result<std::uint32_t> CommandExecutor::run_step_visible(std::string_view script, const Path& directory) {
  auto ended = run_script_at_the_keyboard(script, directory, {});
  if (ended.interrupted) {
    take_keyboard_interrupt();
  }
  return std::move(ended.status);
}

Result<std::uint32_t> CommandExecutor::run_users_script(std::string_view script, const Path& directory) {
  return run_script_at_the_keyboard(script, directory, {.users_own = true}).status;
}

Result<std::uint32_t> CommandExecutor::run_script_hidden(std::string_view script, const Path& directory) {
  return run_script_uncaptured(script, directory, {});
}

}  // namespace qob
