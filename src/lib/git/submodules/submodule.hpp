#pragma once

#include <optional>
#include <string>

#include "git/builtin/libgit2.hpp"
#include "git/progress.hpp"
#include "git/staged_checkout.hpp"

namespace qob {

/// What all submodules of one checkout share, however deeply they are nested.
struct SubmoduleContext {
  const StagedCheckout& staged;
  const std::optional<std::string>& mirror;
  const FetchProgress& progress;
};

/// A submodule that its parent both declares and records.
struct Submodule {
  std::string name;
  /// As declared.
  std::string path;
  /// Absolute, and on the mirror if there is one.
  std::string url;
  git_oid commit{};
  Path work_tree;
  /// Its own git directory, below "modules" in its parent's.
  Path modules_directory;
};

}  // namespace qob
