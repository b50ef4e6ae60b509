#pragma once

#include <string>

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob::cli {

/// Fetches `version` into `destination` under a bar. A checkout that is there already is used as it is, when the run
/// asks nothing or the user agrees. The error has been logged.
Result<void> clone_framework_with_progress(const Settings& settings, const std::string& version,
                                           const Path& destination);

}  // namespace qob::cli
