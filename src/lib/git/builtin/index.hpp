#pragma once

#include "git/builtin/tree_listing.hpp"

namespace qob {

/// Replaces the repository's index by the entries, with the sizes and times of what has just been written for them.
Result<void> write_index_from_tree(const Repository& repository, const TreeListing& listing);

}  // namespace qob
