#pragma once

#include "base/result.hpp"
#include "gui/app.hpp"

namespace qob::gui {

/// Installs without a question: sees to the prerequisites and Python, takes the newest release unless the settings name
/// versions, adds the editor integration, and returns once the installer child runs.
Result<void> start_simple_setup(App& app);

}  // namespace qob::gui
