#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "base/log.hpp"
#include "host/claims/work_claim.hpp"
#include "host/temporary.hpp"
#include "net/download_progress.hpp"

namespace qob {

/// A tool that is unpacked beside its directory, into `tree` in `staging`, and the claim on that directory, which
/// another run waits for until the tool is in place.
struct UnpackedTool {
  TemporaryDirectory staging;
  Path tree;
  WorkClaim claim;
};

/// Absent for a tool that was installed already.
using StagedTool = std::optional<UnpackedTool>;

/// What another thread has to tell of its work on one tool, kept until it is that tool's turn.
class ToolJournal {
 public:
  struct LogRecord {
    log::Level level;
    std::string message;
  };
  /// The outcome is the last.
  using Event = std::variant<LogRecord, DownloadProgress, Result<StagedTool>>;

  void add(Event event);

  /// Passes on what has happened so far, then the rest as it happens, and returns the outcome. Call it once.
  Result<StagedTool> follow(const DownloadProgressHandler& on_progress);

 private:
  Event take();

  std::mutex mutex_;
  std::condition_variable added_;
  std::deque<Event> events_;
};

}  // namespace qob
