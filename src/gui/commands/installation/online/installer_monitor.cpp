/*
 * Follows the installer's child process to its end and passes what it says on to the page. Its
 * standard output is read on a thread of its own and its error output on the calling thread; both
 * feed one `InstallerOutputState` behind a lock. Once both pipes have ended, the exit code is
 * awaited and reported together with the reason that the child gave.
 */
#include "gui/commands/installation/online/installer_monitor.hpp"

#include <thread>

#include "base/log.hpp"
#include "base/translate.hpp"
#include "gui/commands/installation/online/installer_output.hpp"
#include "gui/commands/installation/reporter.hpp"
#include "gui/guarded.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::gui {
namespace {

using SharedState = Guarded<InstallerOutputState>;

void forward_progress(App& app, std::string_view line, SharedState& shared) {
  // Sent under the lock, so that the page hears of the steps in the order in which they were counted.
  shared.with([&](InstallerOutputState& state) {
    if (const auto step = parse_installer_output_line(line, state)) {
      if (step->plan) {
        emit_installation_plan(app, *step->plan);
      }
      emit_installation_progress(app, step->progress);
    }
  });
}

void forward_installer_stdout(App& app, File& pipe, SharedState& state) {
  // Each line goes to the parser before the log filter, so a debug line that is not shown can
  // still move the bar.
  read_lines(pipe, [&](std::string_view line) {
    forward_progress(app, line, state);
    if (const auto shown = log_line_of_output(line)) {
      emit_log_message(app, shown->level, shown->text);
      log::info("Install process stdout: {}", line);
    }
  });
}

/// The child's own level, so that its warnings stay warnings in the log file.
log::Level record_level(MessageLevel level) {
  switch (level) {
    case MessageLevel::Error: return log::Level::Error;
    case MessageLevel::Warning: return log::Level::Warn;
    default: return log::Level::Info;
  }
}

void forward_installer_stderr(App& app, File& pipe, SharedState& state) {
  read_lines(pipe, [&](std::string_view line) {
    forward_progress(app, line, state);
    if (const auto shown = log_line_of_errors(line)) {
      emit_log_message(app, shown->level, shown->text);
      log::write(record_level(shown->level), fmt::format("Install process stderr: {}", line));
    }
  });
}

// An error in `code` means that waiting failed, not that the child did; a failed child has a code
// other than 0.
struct ChildEnd {
  Result<std::uint32_t> code;
  /// What the child gave as the reason of its failure.
  std::optional<std::string> failure;
};

/// Returns once every line has been passed on. The settings file goes with `installer`.
ChildEnd follow_to_its_end(App& app, RunningInstaller installer) {
  SharedState state({.versions = installer.versions});
  {
    // Both pipes must be drained at once: a child that fills one that nobody reads would stall.
    // The thread joins at the closing brace, so `state` is complete when the failure is read
    // below.
    const std::jthread output([&] { forward_installer_stdout(app, *installer.child.output, state); });
    forward_installer_stderr(app, *installer.child.errors, state);
  }
  auto code = installer.child.wait();
  return {std::move(code), state.with([](const InstallerOutputState& told) { return told.failure; })};
}

void report_lost_child(const Reporter& report, const Error& error) {
  log::error("Failed to wait for install process: {}", error);
  report.failure(translate("gui.installation.process_failed"), error.message);
  note_failure(TelemetryErrorKind::Unknown, FailureClass::Unknown, FailureStage::Checking,
               fmt::format("failed to wait for installer subprocess: {}", error));
}

void report_exit(const Reporter& report, std::int32_t code, const Strings& versions,
                 const std::optional<std::string>& failure) {
  log::info("Install process completed with status: {}", code);
  log::info("Installation completed with success={}", code == 0);
  if (code == 0) {
    report.progress(Stage::Complete, 100, translate("gui.installation.all_completed"),
                    translate("gui.installation.all_versions", {{"versions", join(versions, ", ")}}));
    report.success(translate("gui.installation.success_message"));
  } else {
    const std::string detail = translate("gui.installation.failed_exit_code", {{"code", code}});
    // The child's own reason is the headline if it gave one; the exit code goes into the detail.
    report.failure(failure.value_or(translate("gui.installation.process_failed_detail")), detail);
    report.error(detail);
  }
  log::info("Installation monitor thread completed");
}

}  // namespace

void monitor_installer_process(App& app, RunningInstaller installer) {
  // Copied first, as `installer` is moved away on the next line.
  const Strings versions = installer.versions;
  const auto [code, failure] = follow_to_its_end(app, std::move(installer));
  // Cleared before the outcome goes out, so that whoever reacts to it finds the flag down.
  app.state.is_installing = false;
  if (code) {
    // Shown as signed: 4294967295 is reported as -1.
    report_exit(Reporter(app), static_cast<std::int32_t>(*code), versions, failure);
  } else {
    report_lost_child(Reporter(app), code.error());
  }
}

}  // namespace qob::gui
