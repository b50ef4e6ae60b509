#pragma once

#include <optional>

#include "base/result.hpp"
#include "host/path.hpp"

// Git for Windows. Both operations return its root, whose "cmd" and "bin" they put on PATH.
namespace qob {

/// Downloads the current release and unpacks it.
Result<Path> install_git(const Path& tools_directory);

/// The root of a Git that was unpacked below `tools_directory`.
Result<Path> find_git_root(const Path& tools_directory);

/// Unpacks `archive`, by default a git.tar.bz2 below `tools_directory`, and then deletes it.
Result<Path> extract_git_archive(const Path& tools_directory, const std::optional<Path>& archive);

}  // namespace qob
