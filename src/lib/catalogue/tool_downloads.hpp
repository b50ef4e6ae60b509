#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "catalogue/tools_file.hpp"
#include "host/path.hpp"

namespace qob {

/// The version of a tool that gets installed, and its archive for this host.
struct ToolDownload {
  std::string version;
  Download download;
};

/// By tool name.
using ToolDownloadMap = std::map<std::string, ToolDownload>;

/// Where one version of a tool is installed.
Path tool_directory(const Path& install_directory, const std::string& tool_name, const std::string& version);

/// A tool whose version has no download for the platform is left out, with a warning.
ToolDownloadMap select_tool_downloads(const std::vector<Tool>& tools, const std::string& platform_key);

/// Puts `mirror`, as it is, in place of GitHub's address.
ToolDownloadMap apply_tools_mirror(ToolDownloadMap downloads, const std::optional<std::string>& mirror);

/// What this host has to download for `targets`. Every tool name and version in the result is one plain path
/// component: any other is an error.
Result<ToolDownloadMap> get_tools_to_download(const ToolsFile& catalogue, const Strings& targets,
                                              const std::optional<std::string>& mirror);

}  // namespace qob
