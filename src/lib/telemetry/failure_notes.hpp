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

}  // namespace qob
