/*
 * Turns the error of an installation step into a log line, a reported failure, a telemetry note
 * and a reworded error for the caller.
 */
#include "gui/commands/installation/offline/offline_failures.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::gui {

std::function<Error(const Error&)> OfflineFailure::told_by(const Reporter& report) const {
  // Both `this` and `report` are held by address, so they must outlive the function.
  return [this, &report](const Error& error) {
    const std::string noted = fmt::format("{}: {}", note, error);
    const std::string detail = translate(detail_key, {{"error", error}});
    log::error(noted);
    report.failure(translate(message_key), detail);
    if (blame) {
      note_failure_of(error, *blame, stage, noted);
    } else {
      note_failure_if_unset(TelemetryErrorKind::Unknown, FailureClass::Unknown, stage, noted);
    }
    return error.reworded(detail);
  };
}

}  // namespace qob::gui
