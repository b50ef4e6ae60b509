#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "base/text.hpp"
#include "host/path.hpp"

namespace qob::gui {

/// Whether `folder` is free for these versions: it does not exist, or is a folder without an entry named like one of
/// them. False when it cannot be examined.
bool is_path_empty_or_nonexistent(const Path& folder, const Strings& versions);

/// Where the one-click offline set-up keeps what it downloads; created on demand.
Result<Path> get_offline_archives_cache_dir();

/// `path` on the drive that the user named ("d", "D:"). A path without a drive letter stays as it is.
std::string normalize_drive_letter(std::string_view path, std::string_view drive);

}  // namespace qob::gui
