#pragma once

#include <functional>
#include <mutex>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

#include "install/tools/fetch_tool.hpp"
#include "install/tools/tool_journal.hpp"

namespace qob {

/// Fetches and unpacks tools ahead of their turn, and unseen. The downloads run one at a time and in order, up to the
/// first that fails, but for one that waits for another run's claim: that lets the next go first. The unpacking goes
/// on beside them. Letting go of this stops the download and drops whatever has
/// not been followed.
class ToolWorkers {
 public:
  /// `jobs` must outlive this.
  explicit ToolWorkers(std::span<const ToolJob> jobs);
  ~ToolWorkers() { stop_.request_stop(); }

  /// Passes on the log lines and the progress of one job, as if it began only now. Call it for each job in order, and
  /// for none after a failure.
  Result<StagedTool> follow(std::size_t index, const DownloadProgressHandler& on_progress) {
    return journals_[index].follow(on_progress);
  }

 private:
  /// False when no job is left.
  bool do_next_job();

  std::span<const ToolJob> jobs_;
  std::vector<ToolJournal> journals_;
  /// Held from the taking of a job to the end of its download, but for a wait for another run.
  std::mutex download_mutex_;
  std::size_t next_job_ = 0;
  /// Once a job has failed.
  bool given_up_ = false;
  std::stop_source stop_;
  /// The work that these are part of may be called off as a whole.
  std::stop_callback<std::function<void()>> with_work_;
  /// Last, so that they have ended before the rest goes.
  std::vector<std::jthread> threads_;
};

}  // namespace qob
