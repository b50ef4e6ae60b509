#pragma once

#include <string>

#include "base/result.hpp"
#include "base/text.hpp"
#include "gui/app.hpp"

namespace qob::gui {

/// Installs the versions of each archive without the network, below `install_path` or, when that is empty, below the
/// path of the settings. The first failure ends it; what earlier archives installed stays, and is recorded.
Result<void> start_offline_installation(App& app, const Strings& archives, const std::string& install_path);

}  // namespace qob::gui
