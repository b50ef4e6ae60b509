#pragma once

#include <string>

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob::cli {

/// The tools to install with `version`, which are also recorded in `orvik_tools_per_version` unless there are none:
/// the required ones with those of the settings, else with the user's choice, else all but QEMU. None when offline.
Result<Strings> choose_tools(Settings& settings, const std::string& version);

}  // namespace qob::cli
