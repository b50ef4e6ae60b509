#pragma once

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob::cli {

/// Settles the sources of the framework, the tools and the Python packages. Without questions an open one becomes the
/// fastest candidate, unless the run has a settings file.
Result<void> choose_mirrors(Settings& settings);

}  // namespace qob::cli
