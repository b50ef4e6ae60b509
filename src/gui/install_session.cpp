/*
 * Keeps the telemetry session of the running installation command in a slot of the app's state,
 * and has its end reported once. run_in_install_session claims the run, opens a session, calls the
 * body and reports the result. Whoever takes the session out of the slot owns its ending, so after
 * a release to the installer child, or an exit meanwhile, the normal finish finds nothing to
 * report.
 */
#include "gui/install_session.hpp"

#include "base/log.hpp"
#include "base/scope_exit.hpp"
#include "base/translate.hpp"
#include "telemetry/client.hpp"
#include "telemetry/failure_notes.hpp"
#include "telemetry/reports.hpp"

namespace qob::gui {
namespace {

// Reading the slot and emptying it is one step under its lock, so of several threads only one gets
// the session and can report its end.
std::optional<InstallSession> take_install_session(App& app) {
  return app.state.install_session.set(std::nullopt);
}

void report_cut_off(const InstallSession& session, std::string_view reason) {
  note_failure(TelemetryErrorKind::AppClosed, FailureClass::User, std::nullopt, reason);
  report_install_finished(session, fail(std::string(reason)));
}

/// A session outlives its command only when the body ended with an exception.
void close_leaked_install_session(App& app) {
  if (const auto session = take_install_session(app)) {
    log::info("Closing a leaked install session before opening a new one.");
    report_cut_off(*session, "a previous install session was never closed");
  }
}

Strings pending_ids(const Settings& settings) {
  Strings ids;
  if (settings.pending_installation_ids) {
    for (const auto& [name, id] : *settings.pending_installation_ids) {
      ids.push_back(id);
    }
  }
  return ids;
}

void open_install_session(App& app, TelemetryMode mode) {
  // Without a session the slot stays empty, and the later finish, release or abandon does nothing.
  if (!telemetry_enabled() || !app.app_settings.usage_statistics_allowed()) {
    log::debug("Usage statistics not allowed, not tracking this install.");
    return;
  }
  // Copied before the session's lock is taken, which is then held only to build and announce the
  // session.
  const auto settings = app.state.clone_settings();
  // Announced under the lock, so that an exit meanwhile finds either no start or a session to end.
  app.state.install_session.with([&](auto& session) {
    session = new_install_session(TelemetryInterface::Gui, mode, settings.orvik_versions.value_or(Strings()),
                                  pending_ids(settings));
    report_install_started(*session);
  });
}

// The list for all versions wins over those per version. Without it, two versions with 3 and 2
// entries give 5, and an entry chosen for both counts twice. When neither is set there is no count
// at all, which is not the same as 0.
std::optional<std::uint64_t> count_of(const std::optional<Strings>& for_all,
                                      const std::optional<ListsPerVersion>& per_version = std::nullopt) {
  if (for_all) {
    return for_all->size();
  }
  if (!per_version) {
    return std::nullopt;
  }
  std::uint64_t count = 0;
  for (const auto& [version, list] : *per_version) {
    count += list.size();
  }
  return count;
}

void finish_install_session(App& app, const Result<void>& outcome) {
  auto session = take_install_session(app);
  if (!session) {
    return;
  }
  // Read again at the end, because versions may have been chosen since the session was opened;
  // they fill in a list that was empty then.
  const auto settings = app.state.clone_settings();
  if (session->versions.empty()) {
    session->versions = settings.orvik_versions.value_or(Strings());
  }
  report_install_finished(*session, outcome,
                          {.feature_count = count_of(settings.orvik_features, settings.orvik_features_per_version),
                           .tool_count = count_of(settings.orvik_tools, settings.orvik_tools_per_version),
                           .target_count = count_of(settings.target),
                           .non_interactive = settings.non_interactive});
}

}  // namespace

Result<std::string> run_in_install_session(App& app, TelemetryMode mode,
                                           const std::function<Result<std::string>()>& body) {
  const Error busy = {translate("gui.installation.already_running")};
  // Claims the run in a single step: of two commands that arrive together, one sees false and goes
  // on, the other sees true and fails.
  if (app.state.installation_command_runs.exchange(true)) {
    return fail(busy);
  }
  // Stands after the claim, so that a refused command does not clear the flag of the one that
  // holds it. It also gives the claim back when the body throws.
  const ScopeExit make_way([&] { app.state.installation_command_runs = false; });
  // The claim ends with its command, but an installer child may work on after that.
  if (app.state.is_installing) {
    return fail(busy);
  }
  // Only the holder of the claim gets here, so a session found in the slot cannot belong to a
  // command that still runs.
  close_leaked_install_session(app);
  open_install_session(app, mode);
  auto reply = body();
  // The report needs success or error only, so the text is dropped. An exception from the body
  // skips this line and leaves the session in the slot, for the next command or the exit to close.
  finish_install_session(app, reply.map([](const std::string&) {}));
  return reply;
}

std::optional<InstallSession> current_install_session(const App& app) {
  return app.state.install_session.get();
}

void release_install_session(App& app) {
  if (take_install_session(app)) {
    log::debug("Install subprocess now owns the telemetry session outcome.");
  }
}

void abandon_install_session(App& app) {
  if (const auto session = take_install_session(app)) {
    log::info("App closing with an install still running; reporting it as abandoned.");
    report_cut_off(*session, "the app was closed while the install was still running");
  }
}

}  // namespace qob::gui
