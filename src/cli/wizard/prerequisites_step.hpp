#pragma once

#include "base/result.hpp"
#include "settings/settings.hpp"

// Both leave a note for telemetry when they fail on a finding or on the user's word.
namespace qob::cli {

/// Installs what is missing when the settings or the user allow it. The user may also go on without a check that works.
Result<void> check_and_install_prerequisites(const Settings& settings, const Path& tools_directory);

/// Fails when one of the tools is a QEMU that this host could not run.
Result<void> require_qemu_prerequisites(const Strings& tool_names);

}  // namespace qob::cli
