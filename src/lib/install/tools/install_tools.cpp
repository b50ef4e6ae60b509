#include "install/tools/install_tools.hpp"

#include <vector>

#include "install/tools/tool_workers.hpp"

namespace qob {
namespace {

using Kind = DownloadProgress::Kind;

Result<void> put_in_place(const ToolJob& job, TemporaryDirectory& staged, const DownloadProgressHandler& on_progress) {
  QOB_CHECK(staged.replace(job.directory()));
  on_progress({.kind = Kind::Extracted, .text = job.chosen.download.url, .destination = job.directory().text()});
  on_progress({.kind = Kind::Complete});
  return {};
}

}  // namespace

Result<ToolDownloadMap> download_and_extract_tools(const ToolsFile& catalogue, const Strings& targets,
                                                   const VersionPaths& paths, const std::optional<std::string>& mirror,
                                                   const DownloadProgressHandler& on_progress) {
  QOB_TRY(auto downloads, get_tools_to_download(catalogue, targets, mirror));
  std::vector<ToolJob> jobs;
  for (const auto& [name, chosen] : downloads) {
    jobs.push_back({.name = name, .chosen = chosen, .catalogue = catalogue, .paths = paths});
  }

  ToolWorkers workers(jobs);
  for (std::size_t index = 0; index < jobs.size(); ++index) {
    QOB_TRY(auto staged, workers.follow(index, on_progress));
    if (staged) {
      QOB_CHECK(put_in_place(jobs[index], *staged, on_progress));
    }
  }
  return downloads;
}

}  // namespace qob
