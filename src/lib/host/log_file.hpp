#pragma once

#include <optional>
#include <string_view>

#include "base/log.hpp"
#include "base/result.hpp"
#include "host/file.hpp"
#include "host/path.hpp"

namespace qob {

/// The file of that name in the log folder; without such a folder, `fallback` in the working directory. Neither is made
/// in another user's home or folder, as the folder would not be: absent then.
std::optional<Path> default_log_file(std::string_view name, const Path& fallback);

/// From now on the records of `least` and above are appended to `file`. Its folder is not created, and neither is the
/// file in another user's home or folder, which is refused. What is no plain file, and in another user's folder what is
/// no file of that user's, is refused with `InvalidInput`: the run may go on without a file log then.
Result<void> log_to_file(log::Level least, const Path& file);

/// `file` for appending, only as a plain file: a link, a pipe, a device or a folder in its place is refused with
/// `InvalidInput`, without following the link or waiting for the pipe. Where `of_folders_owner`, the file is not made,
/// and only one of the owner of its folder, who is another than this process's user, is taken.
Result<File> open_log_file(const Path& file, bool of_folders_owner);

}  // namespace qob
