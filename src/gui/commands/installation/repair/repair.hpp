#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

#include "base/result.hpp"
#include "base/text.hpp"
#include "gui/app.hpp"

namespace qob::gui {

/// The installations that are not finished, for the page to offer their repair; none when the file cannot be read.
nlohmann::ordered_json check_incomplete_installations(App& app);

/// Installs the installation `id` again with the settings that it was made with, and adds the extras to them. What is
/// still sound is kept. Its entry ends as finished, or as broken when the reinstall fails.
Result<void> fix_installation(App& app, const std::string& id, const std::optional<Strings>& extra_tools,
                              const std::optional<Strings>& extra_features);

}  // namespace qob::gui
