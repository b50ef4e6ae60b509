#pragma once

#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "telemetry/event.hpp"
#include "telemetry/install_session.hpp"

// The three events. None of these waits or fails.
namespace qob {

void report_cli_invoked(std::string_view subcommand);

void report_install_started(const InstallSession& session);

/// A failure is described by the noted failure when there is one, else by `kind`, else by a guess from its message.
void report_install_finished(const InstallSession& session, const Result<void>& outcome,
                             const InstallCounts& counts = {}, std::optional<TelemetryErrorKind> kind = std::nullopt);

/// Reports a failure, unless this process has reported an outcome already.
void report_missing_outcome(const InstallSession& session);

}  // namespace qob
