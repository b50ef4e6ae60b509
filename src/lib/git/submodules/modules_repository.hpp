#pragma once

#include "git/submodules/submodule.hpp"

// The steps that give one submodule the layout that git itself would, in their order.
namespace qob {

/// Creates the submodule's repository and its work tree's folder. A repository that is there already is left alone.
Result<void> init_modules_repository(const Submodule& submodule, const StagedCheckout& staged);

/// Makes the work tree and the repository point at each other.
Result<void> create_gitlink(const Submodule& submodule, const StagedCheckout& staged);

/// Fetches the recorded commit without its history, unless it is there already, and detaches HEAD at it.
Result<void> fetch_single_commit_to_modules(const Submodule& submodule, const FetchProgress& progress);

/// Writes the work tree and the index.
Result<void> checkout_submodule_commit(const Submodule& submodule, const StagedCheckout& staged);

}  // namespace qob
