#pragma once

#include <chrono>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// Copies what `source` holds into `destination`, and tries a file again while another program holds it.
Result<void> copy_with_retry(const Path& source, const Path& destination, int max_retries,
                             std::chrono::milliseconds delay);
Result<void> copy_with_default_retry(const Path& source, const Path& destination);
/// The same for one file or folder `from`, copied as `to`.
Result<void> copy_entry_with_default_retry(const Path& from, const Path& to);
/// Copies what `source` holds into `destination` as it is: with its modes and times, and links as links. A file or link
/// that is in the way is replaced, never written through.
Result<void> copy_tree(const Path& source, const Path& destination);
/// Moves what `source` holds into `destination` on the same disk. A directory that is new there arrives all at once,
/// and so does each file. What is in the way is replaced as by `copy_tree`.
Result<void> move_tree(const Path& source, const Path& destination);

/// Removes whatever is at `path`, with all below it, and never passes through a link. A missing path is fine.
Result<void> remove_tree(const Path& path);
/// The same for a path from the user: "~" is expanded, and a missing path is worth a warning.
Result<void> remove_directory(const Path& path);

/// The entries below `root` called `name`.`extension` (or `name` alone) in any letter case: the shallowest first,
/// then in byte order.
std::vector<Path> find_files_by_name(const Path& root, std::string_view name, std::string_view extension);
/// The outermost directories below `root` called `name`, in the same order.
std::vector<Path> find_existing_paths(const Path& root, std::string_view name);
/// Drops each path that lies inside another one of the list.
std::vector<Path> keep_outermost_paths(const std::vector<Path>& paths);

}  // namespace qob
