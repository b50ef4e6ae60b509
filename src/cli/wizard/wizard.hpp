#pragma once

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob::cli {

/// A whole installation, from the prerequisites to the closing lines. It asks only what `settings` leave open, and
/// nothing when they are non-interactive. The first failure ends it, and what was installed until then stays.
Result<void> run_wizard(Settings settings);

}  // namespace qob::cli
