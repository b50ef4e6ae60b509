#pragma once

#include <functional>
#include <optional>

#include "base/log.hpp"
#include "base/result.hpp"
#include "cli/grammar/parser.hpp"
#include "settings/settings.hpp"
#include "telemetry/install_session.hpp"

namespace qob::cli {

/// Runs the desktop face until its window closes. `settings` is absent when they could not be built; `do_not_track` is
/// the option alone, while `telemetry_off` also follows the environment.
using DesktopFace =
    std::function<void(std::optional<Settings> settings, log::Level log_level, bool telemetry_off, bool do_not_track)>;

/// Sets up telemetry and logging, and runs the subcommand: `gui` when there is none. Once for a process.
/// An installer child, which has a `parent_session`, has reported an outcome when this returns.
Result<void> run_cli(const Cli& cli, const std::optional<InstallSession>& parent_session, const DesktopFace& run_gui);

}  // namespace qob::cli
