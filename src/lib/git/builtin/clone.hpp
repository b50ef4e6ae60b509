#pragma once

#include "base/result.hpp"
#include "git/clone_options.hpp"
#include "git/progress.hpp"

namespace qob {

/// Makes the checkout with libgit2. The destination must hold no data, and a failure leaves it as it was.
/// Unless the address is malformed, the last report is `Finish`.
Result<void> clone_with_builtin_git(const CloneOptions& options, const FetchProgress& progress);

}  // namespace qob
