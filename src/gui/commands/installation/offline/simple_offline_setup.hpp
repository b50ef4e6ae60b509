#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "base/text.hpp"
#include "gui/app.hpp"

namespace qob::gui {

/// "C:", "D:" and so on; none outside Windows.
Strings get_available_drives();

/// Gets the offline archive of `version` and installs it, with the folders of the settings moved to `drive` meanwhile.
/// Returns the archive's file, which stays in the cache.
Result<std::string> start_simple_offline_setup(App& app, const std::string& version,
                                               const std::optional<std::string>& drive);

}  // namespace qob::gui
