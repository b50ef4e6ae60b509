#pragma once

#include <chrono>

#include "telemetry/event.hpp"

// Fire and forget: no caller waits for the network, and no failure is retried or reported.
namespace qob {

/// Whether QOB_DO_NOT_TRACK is exactly "true" or "1".
bool opted_out_by_environment();

/// The switch of the whole process; it starts on.
void set_telemetry_enabled(bool enabled);
bool telemetry_enabled();

/// Starts to send the event, unless the switch is off or there is no connection string.
void send_event(const TelemetryEvent& event);

/// Waits for the running sends, at most for `budget`. The process may end while some still run.
void flush_telemetry(std::chrono::milliseconds budget);

}  // namespace qob
