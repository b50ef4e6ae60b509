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

/// The archive's claim ends with this, and the tool's once the tool is in place.
Result<StagedTool> unpack_tool(const ToolJob& job, ClaimedTool claimed) {
  // Staged beside the destination, so that an interrupted run never leaves a folder that passes for installed, and
  // one level down, so that stripping its containers does not take the claimed folder's place.
  const Path destination = job.directory();
  QOB_TRY(auto staging, TemporaryDirectory::beside(destination).map_error(context("{}", destination)));
  const Path tree = staging.path() / destination.name();
  const log::Diversion naming_the_destination([&](log::Level level, std::string_view message) {
    log::write(level, replace_all(message, tree.text(), destination.text()));
  });
  QOB_CHECK(decompress_archive(job.archive(), tree));
  const Tool& tool = *find_tool(job.catalogue.tools, job.name);
  strip_tool_container_dirs(tool.name, tool.strip_container_dirs.value_or(0), tree);
  return StagedTool(UnpackedTool{.staging = std::move(staging), .tree = tree, .claim = std::move(claimed.tool)});
}

}  // namespace

ToolWorkers::ToolWorkers(std::span<const ToolJob> jobs)
    : jobs_(jobs), journals_(jobs.size()), with_work_(current_work_token(), [this] { stop_.request_stop(); }) {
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
  const std::size_t index = next_job_++;
  const ToolJob& job = jobs_[index];
  ToolJournal& journal = journals_[index];
  const log::Diversion diversion([&](log::Level level, std::string_view message) {
    journal.add(ToolJournal::LogRecord{level, std::string(message)});
  });
  const auto add_progress = [&](const DownloadProgress& message) { journal.add(message); };
  const auto fetched = [&]() -> Result<std::optional<ClaimedTool>> {
    // A wait for another run's claim holds up no other tool of this run: the next job begins meanwhile. What this run
    // then holds comes after the awaited tool in name order, and the run that holds that tool puts it in place
    // without waiting for any tool after it, so that no two runs wait for each other.
    QOB_TRY(auto claimed, claim_tool(job, add_progress, stop_.get_token(), [&] {
              if (downloading.owns_lock()) {
                downloading.unlock();
              }
            }));
    if (!downloading.owns_lock()) {
      downloading.lock();
    }
    if (claimed && given_up_) {
      // An earlier job failed while this one waited, and this one is never followed.
      return fail("Given up after the failure of another tool");
    }
    if (claimed) {
      QOB_CHECK(fetch_archive(job, add_progress, stop_.get_token()));
    }
    return claimed;
  };
  auto claimed = fetched();
  if (!downloading.owns_lock()) {
    downloading.lock();
  }
  if (!claimed) {
    given_up_ = true;
    next_job_ = jobs_.size();
  }
  downloading.unlock();
  journal.add(std::move(claimed).and_then([&](std::optional<ClaimedTool>&& tool) -> Result<StagedTool> {
    return tool ? unpack_tool(job, std::move(*tool)) : StagedTool();
  }));
  return true;
}

}  // namespace qob
