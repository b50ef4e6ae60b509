#pragma once

#include <string_view>

#include "base/result.hpp"
#include "host/file.hpp"

// Tells a directory in which somebody works, or a file that somebody writes, from one that a killed process left
// behind.
namespace qob {

/// A directory is made first under its name and this, where the host cannot claim it before it is there.
inline constexpr std::string_view kDirectoryDraftSuffix = ".new";

/// Creates a directory under a fresh name. It is claimed from its first moment, until the result is closed or the
/// process ends, however that happens. Windows ignores `mode`.
Result<File> create_claimed_directory(const Path& directory, unsigned mode);

/// True only for a directory of this user that certainly has no claim on it.
bool is_abandoned_directory(const Path& directory);

/// A draft of a file, under a fresh name, and the claim on it, which lasts until it is closed or the process ends,
/// however that happens.
struct ClaimedDraft {
  Path path;
  File file;
  File claim;
};

/// Creates a draft for `file` beside it, claimed before any other process can take it for abandoned. Windows ignores
/// `mode`.
Result<ClaimedDraft> create_claimed_draft(const Path& file, unsigned mode);

/// Removes `file` where it is a file of this user, not a link, that certainly has no claim on it, holding it meanwhile
/// so that nobody claims it as it goes. Returns whether it removed it.
bool remove_abandoned_file(const Path& file);

}  // namespace qob
