#pragma once

#include "git/builtin/repository.hpp"
#include "git/reference.hpp"
#include "git/staged_checkout.hpp"

namespace qob {

/// Fills the empty work tree and the index of a repository that has just been fetched. HEAD ends detached, also for a
/// branch.
Result<void> checkout_reference(const Repository& repository, const GitReference& reference,
                                const StagedCheckout& staged);

}  // namespace qob
