#pragma once

#include "base/result.hpp"
#include "host/file.hpp"

// Tells a directory in which somebody works, or a file that somebody writes, from one that a killed process left
// behind.
namespace qob {

/// Creates a directory under a fresh name. It is claimed from its first moment, until the result is closed or the
/// process ends, however that happens. Windows ignores `mode`.
Result<File> create_claimed_directory(const Path& directory, unsigned mode);

/// True only for a directory of this user that certainly has no claim on it.
bool is_abandoned_directory(const Path& directory);

/// A file that is being written under a fresh name, and the claim on it, which lasts until it is closed or the process
/// ends, however that happens.
struct ClaimedFile {
  File file;
  File claim;
};

/// Creates a file under a fresh name, claimed like such a directory from its first moment. Windows ignores `mode`.
Result<ClaimedFile> create_claimed_file(const Path& file, unsigned mode);

/// True only for a file of this user, not a link, that certainly has no claim on it.
bool is_abandoned_file(const Path& file);

}  // namespace qob
