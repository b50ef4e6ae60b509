#pragma once

#include "base/result.hpp"
#include "git/clone_options.hpp"
#include "git/progress.hpp"

namespace qob {

/// Makes the checkout with the system's git. The destination must hold no data, and a failure leaves it as it was.
/// Reports no `Finish`.
Result<void> clone_with_git_cli(const CloneOptions& options, const FetchProgress& progress);

}  // namespace qob
