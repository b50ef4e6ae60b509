#pragma once

#include "git/builtin/tree_listing.hpp"

namespace qob {

/// Writes the entries below the repository's work directory as they are stored, without git's filters, and never
/// through a link. A submodule becomes an empty directory. On Windows a link becomes a file that holds its target.
Result<void> write_tree_to_worktree(const Repository& repository, const TreeListing& listing);

}  // namespace qob
