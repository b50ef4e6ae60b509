#pragma once

#include "base/result.hpp"
#include "host/file.hpp"

// Tells a directory in which somebody works from one that a killed process left behind.
namespace qob {

/// Creates a directory under a fresh name. It is claimed from its first moment, until the result is closed or the
/// process ends, however that happens. Windows ignores `mode`.
Result<File> create_claimed_directory(const Path& directory, unsigned mode);

/// True only for a directory of this user that certainly has no claim on it.
bool is_abandoned_directory(const Path& directory);

}  // namespace qob
