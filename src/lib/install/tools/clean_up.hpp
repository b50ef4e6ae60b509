#pragma once

#include <optional>

#include "base/result.hpp"
#include "catalogue/tool_downloads.hpp"
#include "host/path.hpp"

namespace qob {

/// Deletes from `download_directory` the archives of `downloads` and what was copied there from "dist" of an unpacked
/// offline archive, then the directory itself if that leaves it empty. Whatever else it holds is the user's, and stays.
Result<void> clean_up_downloads(const Path& download_directory, const ToolDownloadMap& downloads,
                                const std::optional<Path>& offline_archive_directory);

}  // namespace qob
