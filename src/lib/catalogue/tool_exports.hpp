#pragma once

#include <vector>

#include "catalogue/tool_downloads.hpp"
#include "catalogue/tools_file.hpp"
#include "host/environment.hpp"
#include "host/path.hpp"

// What installed tools add to the environment.
namespace qob {

/// The directories that the tool's `export_paths` name below `directory`, in their order, whether they exist or not.
std::vector<Path> export_directories(const Tool& tool, const Path& directory);

/// A variable that two tools export is listed twice.
Variables get_tools_export_vars(const std::vector<Tool>& tools, const ToolDownloadMap& downloads,
                                const Path& install_directory);

/// The PATH entries that exist, each once, in byte order. A missing one is worth a warning.
Strings get_tools_export_paths(const std::vector<Tool>& tools, const ToolDownloadMap& downloads,
                               const Path& install_directory);

}  // namespace qob
