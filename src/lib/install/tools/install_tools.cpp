#include "install/tools/install_tools.hpp"

#include <vector>

#include "archive/containers.hpp"
#include "archive/decompress.hpp"
#include "base/log.hpp"
#include "host/temporary.hpp"
#include "install/tools/background_fetch.hpp"

namespace qob {
namespace {

using Kind = DownloadProgress::Kind;

Result<void> unpack_tool(const Tool& tool, const Path& archive, const Path& destination) {
  // Staged beside the destination, so that an interrupted run never leaves a folder that passes for installed.
  QOB_TRY(auto staging, TemporaryDirectory::beside(destination));
  const log::Diversion naming_the_destination([&](log::Level level, std::string_view message) {
    log::write(level, replace_all(message, staging.path().text(), destination.text()));
  });
  QOB_CHECK(decompress_archive(archive, staging.path()));
  strip_tool_container_dirs(tool.name, tool.strip_container_dirs.value_or(0), staging.path());
  return staging.replace(destination);
}

Result<void> install_from_archive(const ToolJob& job, const DownloadProgressHandler& on_progress) {
  const Path destination = tool_directory(job.paths.tool_install_directory, job.name, job.chosen.version);
  QOB_CHECK(unpack_tool(*find_tool(job.catalogue.tools, job.name), job.archive(), destination));
  on_progress({.kind = Kind::Extracted, .text = job.chosen.download.url, .destination = destination.text()});
  on_progress({.kind = Kind::Complete});
  return {};
}

/// Then the download of the one would overwrite the archive of the other after it was verified.
bool share_an_archive(const ToolJob& one, const ToolJob& other) {
  return equals_ignoring_case(one.archive().name(), other.archive().name());
}

}  // namespace

Result<ToolDownloadMap> download_and_extract_tools(const ToolsFile& catalogue, const Strings& targets,
                                                   const VersionPaths& paths, const std::optional<std::string>& mirror,
                                                   const DownloadProgressHandler& on_progress) {
  QOB_TRY(const auto downloads, get_tools_to_download(catalogue, targets, mirror));
  std::vector<ToolJob> jobs;
  for (const auto& [name, chosen] : downloads) {
    jobs.push_back({.name = name, .chosen = chosen, .catalogue = catalogue, .paths = paths});
  }

  std::optional<BackgroundFetch> fetch;
  for (auto job = jobs.begin(); job != jobs.end(); ++job) {
    if (!fetch) {
      fetch.emplace(*job);
    }
    QOB_TRY(const auto state, fetch->follow(on_progress));
    fetch.reset();
    // The next archive arrives while this one is unpacked.
    if (const auto next = job + 1; next != jobs.end() && !share_an_archive(*job, *next)) {
      fetch.emplace(*next);
    }
    if (state == ToolState::ArchiveReady) {
      QOB_CHECK(install_from_archive(*job, on_progress));
    }
  }
  return downloads;
}

}  // namespace qob
