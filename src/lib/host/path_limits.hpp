#pragma once

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// Whether the host's file calls can take `path` at all: fails with the system's own error, as they would, when the
/// whole or one of its names is longer than they take. It costs what the path is long, and touches no disk, so that a
/// path that could never be made is refused before anything of it is made.
Result<void> check_path_length(const Path& path);

}  // namespace qob
