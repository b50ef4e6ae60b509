#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "catalogue/tool_downloads.hpp"
#include "host/claims/fresh_place.hpp"
#include "install/tools/tool_workers.hpp"
#include "net/download_progress.hpp"
#include "settings/version_paths.hpp"

namespace qob {

/// Makes the catalogue's tools for `targets` present in the install directory of `paths`, one after the other, up to
/// the first failure. Both tool directories must exist. A tool that is there at the right version is left alone, and
/// an archive that is there with the right digest is not downloaded. No tool is ever left half unpacked.
///
/// `on_progress` is called on the caller's thread only, and hears of one tool at a time. Each text is the archive's
/// URL:
///
///     already there   Verified (`already_installed`), Complete
///     archive there   Start, Verified, Extracted, Complete
///     downloaded      Start, Progress..., Downloaded, Verified, Extracted, Complete
///
/// A download that fails sends `Error` twice: when the attempts are used up, then with the bare cause.
Result<ToolDownloadMap> download_and_extract_tools(const ToolsFile& catalogue, const Strings& targets,
                                                   const VersionPaths& paths, const std::optional<std::string>& mirror,
                                                   const DownloadProgressHandler& on_progress);

/// `download_and_extract_tools` in two halves: `begin` starts the downloads and the unpacking, which go on unseen, and
/// `finish` follows them and puts the tools in place.
class ToolInstallation {
 public:
  static Result<std::unique_ptr<ToolInstallation>> begin(ToolsFile catalogue, const Strings& targets,
                                                         VersionPaths paths, const std::optional<std::string>& mirror);
  ToolInstallation(const ToolInstallation&) = delete;
  ToolInstallation& operator=(const ToolInstallation&) = delete;
  ~ToolInstallation() = default;

  Result<ToolDownloadMap> finish(const DownloadProgressHandler& on_progress);

 private:
  ToolInstallation(ToolsFile catalogue, VersionPaths paths, ToolDownloadMap downloads);

  ToolsFile catalogue_;
  VersionPaths paths_;
  ToolDownloadMap downloads_;
  std::vector<ToolJob> jobs_;
  /// The archives and the tools' folders that were not there before, which a run that is called off takes back.
  std::vector<FreshPlace> places_;
  /// Last, as it works on the rest.
  std::optional<ToolWorkers> workers_;
};

}  // namespace qob
