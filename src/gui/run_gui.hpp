#pragma once

#include <optional>

#include "base/log.hpp"
#include "settings/settings.hpp"

namespace qob::gui {

/// Makes the process the desktop face, and ends it: with 0 when the window closes, with 101 when none can be opened.
/// Without `settings` the defaults hold. `do_not_track` is also stored as the user's choice; `telemetry_off` is not.
[[noreturn]] void run_gui(std::optional<Settings> settings, log::Level console_level, bool telemetry_off,
                          bool do_not_track);

}  // namespace qob::gui
