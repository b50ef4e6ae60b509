#pragma once

#include <string>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// The first seven digits of the commit that HEAD names. `directory` is a work tree or its git directory: the folders
/// above it are not searched.
Result<std::string> get_commit_hash(const Path& directory);

}  // namespace qob
