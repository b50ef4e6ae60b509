#pragma once

#include <functional>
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

/// The longest paths of each kind that fetching and installing the tool make of its names: its folder and the draft
/// beside it, its archive, and the lock files of their claims.
std::vector<Path> places_made_for(const std::string& name, const ToolDownload& chosen, const VersionPaths& paths);

/// A tool that is not installed, and the claims on its folder and on its archive, which other runs wait for while this
/// one works on them.
struct ClaimedTool {
  WorkClaim tool;
  WorkClaim archive;
};

/// Waits for any other run that works on the tool or on its archive, and sees whether the tool is installed: absent
/// for a tool that is. What another run that had the claims left is whole, or not there at all. `before_waiting` is
/// called before each wait.
Result<std::optional<ClaimedTool>> claim_tool(const ToolJob& job, const DownloadProgressHandler& on_progress,
                                              const std::stop_token& stop, const std::function<void()>& before_waiting);

/// Gets the verified archive of a claimed tool, unless it is there already.
Result<void> fetch_archive(const ToolJob& job, const DownloadProgressHandler& on_progress, const std::stop_token& stop);

}  // namespace qob
