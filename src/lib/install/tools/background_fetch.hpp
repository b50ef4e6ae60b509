#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

#include "base/log.hpp"
#include "install/tools/fetch_tool.hpp"

namespace qob {

/// Runs `fetch_tool` on a thread of its own, unseen: its log lines and its progress wait for `follow`, so they come in
/// the same order as if it began only then. Letting go of it earlier stops the download and drops them.
class BackgroundFetch {
 public:
  /// `job` must outlive this.
  explicit BackgroundFetch(const ToolJob& job);

  /// Passes on what has happened so far, then the rest as it happens, and returns the outcome. Call it once.
  Result<ToolState> follow(const DownloadProgressHandler& on_progress);

 private:
  struct LogRecord {
    log::Level level;
    std::string message;
  };
  using Event = std::variant<LogRecord, DownloadProgress, Result<ToolState>>;

  void run(const ToolJob& job, const std::stop_token& stop);
  void add(Event event);
  Event take();

  std::mutex mutex_;
  std::condition_variable added_;
  std::deque<Event> events_;
  /// Last, so that it has ended before the rest goes.
  std::jthread thread_;
};

}  // namespace qob
