#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "git/progress.hpp"
#include "host/path.hpp"

namespace qob {

/// Which checkout of the framework to make.
struct FrameworkCheckout {
  Path destination;
  /// Owner and name of a repository to use in place of the framework's own.
  std::optional<std::string> repo_stub;
  std::string version;
  std::optional<std::string> mirror;
  bool recurse_submodules = true;
  /// Called with the staged checkout once it is whole, before it moves into place. May be empty.
  std::function<Result<void>(const Path& staged)> before_publishing;
};

struct CloneError {
  std::string message;
  /// The fetch was refused because something was at the destination before the call. That is untouched.
  bool destination_held_data = false;
};

/// Fetches the version with the built-in client or, failing that, with the system's git, and returns the destination.
/// A fetch that fails or is killed leaves nothing there that counts as data the next time.
Result<Path, CloneError> clone_framework_repository(const FrameworkCheckout& checkout, const FetchProgress& progress);

}  // namespace qob
