/*
 * Runs the program from its start to its exit code. main_body takes over what a parent process
 * left for it, prepares PATH, console and interrupts, then parses the arguments and runs the
 * command. The session is taken before parsing, so that even a refused command line can report an
 * outcome for it. Pending telemetry is flushed last, after messages have been shown.
 */
#include <chrono>

#include "base/log.hpp"
#include "base/translate.hpp"
#include "cli/dispatcher.hpp"
#include "cli/terminal/output.hpp"
#include "cli/terminal/style.hpp"
#include "gui/run_gui.hpp"
#include "host/console.hpp"
#include "host/console_window.hpp"
#include "host/descriptor_limit.hpp"
#include "host/folders.hpp"
#include "host/processes/interrupt.hpp"
#include "host/processes/process.hpp"
#include "host/user_path.hpp"
#include "net/login.hpp"
#include "settings/handed_over_file.hpp"
#include "telemetry/client.hpp"
#include "telemetry/reports.hpp"

namespace qob {
namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsageError = 2;

// The wait is shorter after a parse error, half a second against three, as only a missing outcome
// can be pending there.
constexpr std::chrono::milliseconds kFlushAfterParseError{500};
constexpr std::chrono::milliseconds kFlushAtTheEnd{3000};

void add_program_dir_to_path() {
  const auto executable = current_executable();
  // Without a known folder there is nothing to add. A failed addition is only printed, and the run
  // goes on.
  if (!executable || executable->parent().empty()) {
    return;
  }
  if (const auto added = add_to_path(executable->parent()); !added) {
    cli::print_errors(fmt::format("Failed to add qob to PATH: {}\n", added.error()));
  }
}

/// A shell does not wait for a graphical program, and would compete with its prompts for the keyboard.
bool needs_interactive_console(const Strings& words) {
  const Strings asking_when_alone = {"select", "rename", "remove"};
  // "wizard" counts anywhere among the words, the others only when alone: "remove" needs the
  // console, "remove" with a name after it does not.
  return contains(words, "wizard") || (words.size() == 1 && contains(asking_when_alone, words.front()));
}

void apply_locale_option(const cli::Cli& command_line) {
  if (const auto locale = command_line.chosen_locale()) {
    set_locale(*locale);
  }
}

int answer_parse_error(const cli::ParseError& error, const std::optional<InstallSession>& parent_session) {
  // A child that cannot read its arguments never reaches the installation, so the outcome its
  // parent's session expects is reported here. Only the environment is asked about opting out,
  // since no parsed command line exists.
  if (parent_session && !opted_out_by_environment()) {
    report_missing_outcome(*parent_session);
    flush_telemetry(kFlushAfterParseError);
  }
  // Text that the user asked for goes to the output with code 0, a refusal to the error stream
  // with code 2. Styles are chosen for the same stream that is written to.
  const auto stream = error.requested ? StandardStream::Output : StandardStream::Errors;
  write_console(stream, cli::styles_for(stream, error.text));
  return error.requested ? kSuccess : kUsageError;
}

int main_body(const Strings& words) {
  // Before any program is started, so that none inherits the session, the logins or the settings file.
  const auto parent_session = take_install_session_from_env();
  take_handed_over_logins();
  const auto handed_over_settings = take_handed_over_settings_file();
  add_program_dir_to_path();
  if (needs_interactive_console(words)) {
    open_interactive_console();
  }
  // With no words the attachment is not even tried. The result is kept because a console attached
  // here is released at the end.
  const bool console_attached = !words.empty() && attach_console_if_needed();
  handle_interrupts();

  const auto command_line = cli::parse_command_line(words);
  if (!command_line) {
    return answer_parse_error(command_line.error(), parent_session);
  }
  // Comes before the run, so that the command already works in the chosen language.
  apply_locale_option(*command_line);
  const auto outcome = cli::run_cli(*command_line, parent_session, gui::run_gui);

  if (!outcome) {
    cli::print_errors(fmt::format("Error executing CLI: {}\n", printable(shortened(outcome.error().message))));
  }
  if (console_attached) {
    cli::print_line("Pressing Enter to exit...");
    release_console();
  } else {
    log::debug("This is the end...");
  }
  flush_telemetry(kFlushAtTheEnd);
  return outcome ? kSuccess : kFailure;
}

}  // namespace
}  // namespace qob

int main(int argc, char** argv) {
  // Comes before any file is opened: on POSIX a new file gets the lowest free descriptor, and one
  // that took a closed stream's number would receive the program's printed text.
  qob::fill_closed_standard_streams();
  qob::raise_descriptor_limit();
  // A telemetry send may outlast its flush, and must not meet the destructors of static objects.
  qob::exit_at_once(qob::main_body(qob::program_arguments(argc, argv)));
}
