#pragma once

#include <string>
#include <string_view>

#include "base/timestamp.hpp"
#include "telemetry/event.hpp"

namespace qob {

/// An event as the track interface of Application Insights takes it.
struct TelemetryEnvelope {
  std::string url;
  std::string body;
};

TelemetryEnvelope make_envelope(const TelemetryEvent& event, std::string_view connection_string, Moment now);

/// "OS: {} {} | Architecture: {} | Kernel: {}", the same for the life of the process.
std::string cached_system_info();

}  // namespace qob
