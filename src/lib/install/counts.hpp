#pragma once

#include "settings/settings.hpp"
#include "telemetry/event.hpp"

namespace qob {

/// How much the settings ask for, as telemetry tells it.
InstallCounts count_install_selection(const Settings& settings);

}  // namespace qob
