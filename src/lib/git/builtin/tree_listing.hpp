#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "git/builtin/repository.hpp"
#include "host/host.hpp"

namespace qob {

struct TreeEntry {
  /// From the root, with "/" between the names, as valid UTF-8.
  std::string path;
  git_filemode_t mode = GIT_FILEMODE_UNREADABLE;
  git_oid id{};

  [[nodiscard]] std::string_view name() const { return std::string_view(path).substr(path.rfind('/') + 1); }
};

using TreeListing = std::vector<TreeEntry>;

/// Whether an entry called `name` lands in its own folder, and never in the git directory.
bool is_safe_entry_name(std::string_view name, Host host);

/// All that the commit's tree holds, depth first in stored order. Fails for a tree that is not safe to write: one with
/// an unsafe name, the same name twice, or a link called ".gitmodules".
Result<TreeListing> list_tree(const Repository& repository, const git_oid& commit);

}  // namespace qob
