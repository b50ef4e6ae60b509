#pragma once

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob::cli {

/// Afterwards `target` is set, and in lower case.
Result<void> choose_targets(Settings& settings);

/// Afterwards `orvik_versions` holds at least one. When nobody names any, that is the newest release for the first
/// target.
Result<void> choose_versions(Settings& settings);

}  // namespace qob::cli
