#pragma once

#include <string>

#include "base/result.hpp"
#include "gui/app.hpp"
#include "settings/settings.hpp"

namespace qob::gui {

/// Fetches `version` into the framework directory of `paths`. The page hears of the start and the end only, under the
/// installation's name.
Result<void> download_orvik_with_progress(App& app, const Settings& settings, const std::string& version,
                                          const VersionPaths& paths);

}  // namespace qob::gui
