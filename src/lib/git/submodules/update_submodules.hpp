#pragma once

#include "git/builtin/repository.hpp"
#include "git/submodules/submodule.hpp"

namespace qob {

/// Brings in the submodules of a repository whose HEAD has just been written to its work tree: one at a time, in the
/// order of .gitmodules, each followed by its own. The first failure at any depth ends the whole update.
Result<void> update_submodules(const Repository& repository, const SubmoduleContext& context);

}  // namespace qob
