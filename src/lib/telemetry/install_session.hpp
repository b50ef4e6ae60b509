#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "base/text.hpp"
#include "host/environment.hpp"
#include "telemetry/vocabulary.hpp"

namespace qob {

/// Ties the start and the outcome of one installation together, also across the window and its installer child.
struct InstallSession {
  std::string session_id;
  TelemetryInterface face = TelemetryInterface::Cli;
  TelemetryMode mode = TelemetryMode::Cli;
  Strings versions;
  Strings installation_ids;
  std::chrono::steady_clock::time_point started_at = std::chrono::steady_clock::now();
};

InstallSession new_install_session(TelemetryInterface face, TelemetryMode mode, Strings versions,
                                   Strings installation_ids);

/// The same, with the interface and the mode that the environment named when this process started, whether or not it
/// is an installer child; `mode` where it named none.
InstallSession new_install_session_from_env(TelemetryMode mode, Strings versions, Strings installation_ids);

/// The variables through which an installer child takes over `session`.
Variables session_variables(const InstallSession& session);

/// The session that was handed to this process; absent unless it is an installer child.
std::optional<InstallSession> install_session_from_env();

/// The same, and removes the variables: a qob that this process starts in turn must not report an outcome of its own.
std::optional<InstallSession> take_install_session_from_env();

}  // namespace qob
