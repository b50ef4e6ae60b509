#pragma once

#include <stop_token>
#include <string>

#include "base/result.hpp"
#include "catalogue/tool_downloads.hpp"
#include "host/claims/work_claim.hpp"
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

/// A tool that is not installed, and the claims on its folder and on its verified archive, which other runs wait for
/// while this one works on them.
struct FetchedTool {
  WorkClaim tool;
  WorkClaim archive;
};

/// All that comes before the unpacking: waits for any other run that works on the tool or on its archive, sees whether
/// the tool is installed, and if not, gets its verified archive. Absent for a tool that is installed.
Result<std::optional<FetchedTool>> fetch_tool(const ToolJob& job, const DownloadProgressHandler& on_progress,
                                              const std::stop_token& stop);

}  // namespace qob
