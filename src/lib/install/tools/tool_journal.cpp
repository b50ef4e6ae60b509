/*
 * Carries log lines, progress and the final outcome from a worker thread to the thread that
 * follows the job, through a queue under one mutex. Log lines and progress handlers therefore run
 * on the follower's thread.
 */
#include "install/tools/tool_journal.hpp"

namespace qob {
namespace {

bool counts_bytes(const DownloadProgress* message) {
  return message && message->kind == DownloadProgress::Kind::Progress;
}

}  // namespace

Result<StagedTool> ToolJournal::follow(const DownloadProgressHandler& on_progress) {
  while (true) {
    Event event = take();
    if (const auto* record = std::get_if<LogRecord>(&event)) {
      log::write(record->level, record->message);
    } else if (const auto* message = std::get_if<DownloadProgress>(&event)) {
      on_progress(*message);
    } else {
      return std::get<Result<StagedTool>>(std::move(event));
    }
  }
}

void ToolJournal::add(Event event) {
  const std::lock_guard lock(mutex_);
  // Of the byte counts that nobody has seen yet, only the last is worth showing.
  if (!events_.empty() && counts_bytes(std::get_if<DownloadProgress>(&events_.back())) &&
      counts_bytes(std::get_if<DownloadProgress>(&event))) {
    // Counts of 10, 20 and 30 that wait unread shrink to 30, while a log line between two counts
    // keeps both.
    events_.pop_back();
  }
  events_.push_back(std::move(event));
  added_.notify_one();
}

ToolJournal::Event ToolJournal::take() {
  std::unique_lock lock(mutex_);
  // The condition also covers events added before the wait began, whose notification nobody heard.
  added_.wait(lock, [this] { return !events_.empty(); });
  Event event = std::move(events_.front());
  events_.pop_front();
  return event;
}

}  // namespace qob
