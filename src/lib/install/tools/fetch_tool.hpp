#pragma once

#include <stop_token>
#include <string>

#include "base/result.hpp"
#include "catalogue/tool_downloads.hpp"
#include "net/download_progress.hpp"
#include "settings/version_paths.hpp"

namespace qob {

/// One tool to install, and what it belongs to.
struct ToolJob {
  const std::string& name;
  const ToolDownload& chosen;
  const ToolsFile& catalogue;
  const VersionPaths& paths;

  [[nodiscard]] Path archive() const;
  [[nodiscard]] Path directory() const;
};

enum class ToolState { Installed, ArchiveReady };

/// All that comes before the unpacking: sees whether the tool is installed, and if not, gets its verified archive.
Result<ToolState> fetch_tool(const ToolJob& job, const DownloadProgressHandler& on_progress,
                             const std::stop_token& stop);

}  // namespace qob
