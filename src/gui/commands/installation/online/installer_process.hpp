#pragma once

#include "base/result.hpp"
#include "gui/app.hpp"

namespace qob::gui {

/// Has a child, qob's own `install`, install the current settings, and returns as soon as that runs. From then on the
/// child owns the install session, and the page hears of it through events. It goes on when the window is closed.
Result<void> start_installer_process(App& app);

}  // namespace qob::gui
