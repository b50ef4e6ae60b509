/*
 * Runs a tool fetch on a worker thread and hands what it reports to the thread that calls
 * `follow`, through one queue guarded by a mutex. The outcome travels in the same queue as the
 * last event, so `follow` has passed on everything else once it meets it.
 */
#include "install/tools/background_fetch.hpp"

namespace qob {
namespace {

bool counts_bytes(const DownloadProgress* message) {
  return message && message->kind == DownloadProgress::Kind::Progress;
}

}  // namespace

BackgroundFetch::BackgroundFetch(const ToolJob& job)
    : thread_([this, &job](const std::stop_token& stop) { run(job, stop); }) {}

Result<ToolState> BackgroundFetch::follow(const DownloadProgressHandler& on_progress) {
  while (true) {
    const Event event = take();
    if (const auto* record = std::get_if<LogRecord>(&event)) {
      log::write(record->level, record->message);
    } else if (const auto* message = std::get_if<DownloadProgress>(&event)) {
      on_progress(*message);
    } else {
      return std::get<Result<ToolState>>(event);
    }
  }
}

void BackgroundFetch::run(const ToolJob& job, const std::stop_token& stop) {
  // The message arrives as a view, so the queue keeps a string of its own that lasts until
  // `follow` reads it.
  const log::Diversion diversion([this](log::Level level, std::string_view message) {
    add(LogRecord{level, std::string(message)});
  });
  const auto add_progress = [this](const DownloadProgress& message) { add(message); };
  add(fetch_tool(job, add_progress, stop));
}

void BackgroundFetch::add(Event event) {
  const std::lock_guard lock(mutex_);
  // Of the byte counts that nobody has seen yet, only the last is worth showing.
  if (!events_.empty() && counts_bytes(std::get_if<DownloadProgress>(&events_.back())) &&
      counts_bytes(std::get_if<DownloadProgress>(&event))) {
    // Unread counts of 10, 20 and 30 bytes shrink to the 30. A log line between two counts keeps
    // both, as only the newest entry is compared, and the order of events stays intact.
    events_.pop_back();
  }
  events_.push_back(std::move(event));
  added_.notify_one();
}

BackgroundFetch::Event BackgroundFetch::take() {
  std::unique_lock lock(mutex_);
  added_.wait(lock, [this] { return !events_.empty(); });
  Event event = std::move(events_.front());
  events_.pop_front();
  return event;
}

}  // namespace qob
