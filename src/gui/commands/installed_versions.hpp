#pragma once

#include <optional>

#include "gui/app.hpp"
#include "registry/orvik_config.hpp"

namespace qob::gui {

/// The installations file that the settings name at this moment; absent for the default one.
std::optional<Path> installations_file_path(const App& app);

/// The entries of that file; none when there is no file.
Result<Installations> get_installed_versions(App& app);

}  // namespace qob::gui
