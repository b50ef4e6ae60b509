#pragma once

#include <optional>
#include <string_view>

#include "telemetry/event.hpp"

// The code that knows why an installation failed leaves a note in one slot of the process. The report of the outcome
// takes it, and so need not guess from the final message.
namespace qob {

/// Replaces an earlier note.
void note_failure(TelemetryErrorKind kind, FailureClass failure_class, std::optional<FailureStage> stage,
                  std::string_view message, Strings missing_prerequisites = {});

/// Leaves an earlier note in place.
void note_failure_if_unset(TelemetryErrorKind kind, FailureClass failure_class, std::optional<FailureStage> stage,
                           std::string_view message);

void clear_noted_failure();

/// Empties the slot.
std::optional<NotedFailure> take_noted_failure();

/// While it lives, the notes of its thread go to a slot of their own, so that work which runs ahead of the checks of
/// a run can neither replace nor clear the note of a check that failed.
class FailureNotesAside {
 public:
  FailureNotesAside();
  FailureNotesAside(const FailureNotesAside&) = delete;
  FailureNotesAside& operator=(const FailureNotesAside&) = delete;
  ~FailureNotesAside();

  /// Leaves in the process's slot what the thread noted or cleared, as if it had done so there.
  void hand_over() const;
  /// The thread's slot, which begins as a copy of the process's.
  std::optional<NotedFailure>& slot(const std::optional<NotedFailure>& process_slot);

 private:
  bool touched_ = false;
  std::optional<NotedFailure> note_;
  FailureNotesAside* previous_;
};

}  // namespace qob
