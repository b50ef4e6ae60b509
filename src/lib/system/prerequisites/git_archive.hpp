#pragma once

#include <optional>

#include "base/result.hpp"
#include "host/path.hpp"

// Git for Windows.
namespace qob {

/// Downloads the archive of the current release into `tools_directory`, and returns its place.
Result<Path> download_git(const Path& tools_directory);

/// The root of a Git that was unpacked below `tools_directory`.
Result<Path> find_git_root(const Path& tools_directory);

/// Unpacks `archive`, by default a git.tar.bz2 below `tools_directory`, and then deletes it. Returns the root, whose
/// "cmd" and "bin" it puts on PATH.
Result<Path> extract_git_archive(const Path& tools_directory, const std::optional<Path>& archive);

}  // namespace qob
