/*
 * Builds the events for a started command and for the start and finish of an installation, and
 * passes them to send_event. The start discards any old failure note, and the finish takes the
 * current one or infers a failure from the error. The finish also sets a flag that stops
 * report_missing_outcome from adding a second outcome.
 */
#include "telemetry/reports.hpp"

#include <atomic>

#include "telemetry/classification.hpp"
#include "telemetry/client.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob {
namespace {

// Nothing sets this back to false, so one reported outcome counts for the rest of the process.
std::atomic<bool> outcome_reported = false;

TelemetryEvent session_event(std::string name, const InstallSession& session) {
  return {.event_name = std::move(name),
          .face = session.face,
          .mode = session.mode,
          .session_id = session.session_id,
          .installation_ids = session.installation_ids,
          .versions = session.versions};
}

// The class follows from the kind, so Network gives Environment. The stage stays unset, as a
// message alone does not tell it.
NotedFailure inferred_failure(const Error& error, std::optional<TelemetryErrorKind> known_kind) {
  const auto kind = known_kind.value_or(classify_error_message(error.message));
  return {.kind = kind, .failure_class = implied_class(kind), .error_hash = error_hash(error.message)};
}

}  // namespace

void report_cli_invoked(std::string_view subcommand) {
  send_event({.event_name = "cli_invoked", .subcommand = std::string(subcommand)});
}

void report_install_started(const InstallSession& session) {
  // A note left by an earlier installation in this process would otherwise be blamed on this one.
  clear_noted_failure();
  send_event(session_event("install_started", session));
}

void report_install_finished(const InstallSession& session, const Result<void>& outcome, const InstallCounts& counts,
                             std::optional<TelemetryErrorKind> kind) {
  outcome_reported = true;
  // Taken after a success too, where it is dropped, so that it cannot describe a later outcome.
  const auto note = take_noted_failure();

  TelemetryEvent event = session_event("install_finished", session);
  event.outcome = outcome ? Outcome::Success : Outcome::Failure;
  event.duration_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - session.started_at).count();
  event.counts = counts;
  if (!outcome) {
    event.failure = note ? *note : inferred_failure(outcome.error(), kind);
  }
  send_event(event);
}

void report_missing_outcome(const InstallSession& session) {
  // Tests and sets in one step, so of two callers at once only one goes on.
  if (outcome_reported.exchange(true)) {
    return;
  }
  const std::string message = "child installer exited before reporting an outcome";
  // Replaces any earlier note, and keeps the finish from guessing a kind out of this message.
  note_failure(TelemetryErrorKind::Unknown, FailureClass::Unknown, std::nullopt, message);
  report_install_finished(session, fail(message));
}

}  // namespace qob
