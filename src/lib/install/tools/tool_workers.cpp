#include "install/tools/tool_workers.hpp"

#include <set>

#include "archive/containers.hpp"
#include "archive/decompress.hpp"
#include "host/processes/work_stop.hpp"

namespace qob {
namespace {

/// An xz stream may need 64 MB to be decoded, so more would cost much memory.
constexpr std::size_t kToolWorkers = 2;

/// Then the download of one tool could overwrite the archive of another after it was verified.
bool share_an_archive(std::span<const ToolJob> jobs) {
  std::set<std::string> names;
  return !std::ranges::all_of(jobs,
                              [&](const ToolJob& job) { return names.insert(to_lower(job.archive().name())).second; });
}

Result<StagedTool> unpack_tool(const ToolJob& job) {
  // Staged beside the destination, so that an interrupted run never leaves a folder that passes for installed.
  const Path destination = job.directory();
  QOB_TRY(auto staging, TemporaryDirectory::beside(destination).map_error(context("{}", destination)));
  const log::Diversion naming_the_destination([&](log::Level level, std::string_view message) {
    log::write(level, replace_all(message, staging.path().text(), destination.text()));
  });
  QOB_CHECK(decompress_archive(job.archive(), staging.path()));
  const Tool& tool = *find_tool(job.catalogue.tools, job.name);
  strip_tool_container_dirs(tool.name, tool.strip_container_dirs.value_or(0), staging.path());
  return staging;
}

std::stop_token work_token() {
  const auto work = current_work_stop();
  return work ? work->token() : std::stop_token();
}

}  // namespace

ToolWorkers::ToolWorkers(std::span<const ToolJob> jobs)
    : jobs_(jobs), journals_(jobs.size()), with_work_(work_token(), [this] { stop_.request_stop(); }) {
  const std::size_t count = share_an_archive(jobs) ? 1 : kToolWorkers;
  while (threads_.size() < count) {
    threads_.emplace_back([this] {
      while (do_next_job()) {
      }
    });
  }
}

bool ToolWorkers::do_next_job() {
  std::unique_lock downloading(download_mutex_);
  if (next_job_ == jobs_.size() || stop_.stop_requested()) {
    return false;
  }
  const ToolJob& job = jobs_[next_job_];
  ToolJournal& journal = journals_[next_job_++];
  const log::Diversion diversion([&](log::Level level, std::string_view message) {
    journal.add(ToolJournal::LogRecord{level, std::string(message)});
  });
  const auto add_progress = [&](const DownloadProgress& message) { journal.add(message); };
  const auto fetched = fetch_tool(job, add_progress, stop_.get_token());
  if (!fetched) {
    next_job_ = jobs_.size();
  }
  downloading.unlock();

  journal.add(fetched.and_then(
      [&](ToolState state) { return state == ToolState::Installed ? StagedTool() : unpack_tool(job); }));
  return true;
}

}  // namespace qob
