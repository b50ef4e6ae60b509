#pragma once

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob::cli {

/// Prints a line for each check of the host's Python. When one fails, installs a Python if the settings or the user
/// allow it, and checks that.
Result<void> check_and_install_python(const Settings& settings, const Path& tools_directory);

}  // namespace qob::cli
