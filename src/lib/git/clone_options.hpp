#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "git/reference.hpp"
#include "host/path.hpp"

namespace qob {

/// One request to either git client.
struct CloneOptions {
  std::string url;
  /// The destination.
  Path path;
  GitReference reference;
  bool recurse_submodules = false;
  /// Only the newest commit of the reference.
  bool shallow = false;
  std::optional<std::string> mirror;
  /// Called with the staged checkout once it is whole, before it moves into place. May be empty.
  std::function<Result<void>(const Path& staged)> before_publishing;
};

/// For the log: all fields, without the credentials in the addresses.
std::string describe(const CloneOptions& options);

}  // namespace qob
