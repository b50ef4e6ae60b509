/*
 * Installs the tools chosen for a run in two phases around one object. The first picks the
 * downloads, checks their names and starts the workers; the second takes the outcomes in job order
 * and moves each unpacked tree to its directory. Workers read the job list from their own threads,
 * so it is complete before they start and stays unchanged afterwards.
 */
#include "install/tools/install_tools.hpp"

#include <vector>

#include "install/tools/own_names.hpp"

namespace qob {
namespace {

using Kind = DownloadProgress::Kind;

Result<void> put_in_place(const ToolJob& job, UnpackedTool& staged, const DownloadProgressHandler& on_progress) {
  // The messages come after the move, so that a failed replacement is not announced as extracted
  // or complete.
  QOB_CHECK(staged.staging.replace_with(staged.tree, job.directory()));
  on_progress({.kind = Kind::Extracted, .text = job.chosen.download.url, .destination = job.directory().text()});
  on_progress({.kind = Kind::Complete});
  return {};
}

}  // namespace

Result<ToolDownloadMap> download_and_extract_tools(const ToolsFile& catalogue, const Strings& targets,
                                                   const VersionPaths& paths, const std::optional<std::string>& mirror,
                                                   const DownloadProgressHandler& on_progress) {
  QOB_TRY(const auto installation, ToolInstallation::begin(catalogue, targets, paths, mirror));
  return installation->finish(on_progress);
}

ToolInstallation::ToolInstallation(ToolsFile catalogue, VersionPaths paths, ToolDownloadMap downloads)
    : catalogue_(std::move(catalogue)), paths_(std::move(paths)), downloads_(std::move(downloads)) {
  for (const auto& [name, chosen] : downloads_) {
    jobs_.push_back({.name = name, .chosen = chosen, .catalogue = catalogue_, .paths = paths_});
  }
  for (const ToolJob& job : jobs_) {
    places_.emplace_back(job.archive(), FreshPlace::Contents::Ours);
    places_.emplace_back(job.directory(), FreshPlace::Contents::Shared);
  }
  // The threads start here and keep a view of `jobs_`, so a job added later could move the
  // elements from under them.
  workers_.emplace(jobs_);
}

Result<std::unique_ptr<ToolInstallation>> ToolInstallation::begin(ToolsFile catalogue, const Strings& targets,
                                                                  VersionPaths paths,
                                                                  const std::optional<std::string>& mirror) {
  QOB_TRY(auto downloads, get_tools_to_download(catalogue, targets, mirror));
  // This has to come before the constructor, which already starts downloading.
  QOB_CHECK(check_tools_keep_clear_of_own_names(downloads, paths));
  return std::unique_ptr<ToolInstallation>(
      new ToolInstallation(std::move(catalogue), std::move(paths), std::move(downloads)));
}

Result<ToolDownloadMap> ToolInstallation::finish(const DownloadProgressHandler& on_progress) {
  for (std::size_t index = 0; index < jobs_.size(); ++index) {
    QOB_TRY(auto staged, workers_->follow(index, on_progress));
    // An empty outcome is a tool that was installed already. Otherwise `staged` holds the claim
    // until the end of this round, past the move.
    if (staged) {
      QOB_CHECK(put_in_place(jobs_[index], *staged, on_progress));
    }
  }
  return downloads_;
}

}  // namespace qob
