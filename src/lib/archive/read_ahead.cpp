/*
 * Copies blocks from a source into a bounded queue on one thread and hands them out on another,
 * with one mutex and one condition for both sides.
 */
#include "archive/read_ahead.hpp"

namespace qob {
namespace {

constexpr std::size_t kBlocksAhead = 16;

bool is_last(const Result<std::string>& block) {
  return !block || block->empty();
}

}  // namespace

ReadAhead::ReadAhead(ByteSource& source)
    : thread_([this, &source](const std::stop_token& stop) { fill_queue(source, stop); }) {}

void ReadAhead::fill_queue(ByteSource& source, const std::stop_token& stop) {
  for (bool ended = false; !ended && !stop.stop_requested();) {
    auto block = source.next().map([](std::string_view bytes) { return std::string(bytes); });
    ended = is_last(block);
    // Taken only after the source was read, so a slow source does not keep `next` from blocks
    // already queued.
    std::unique_lock lock(mutex_);
    queue_.push_back(std::move(block));
    changed_.notify_all();
    changed_.wait(lock, stop, [&] { return queue_.size() < kBlocksAhead; });
  }
}

Result<std::string_view> ReadAhead::next() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !queue_.empty(); });
  // The last element is not popped, so further calls return the same end or error without waiting.
  if (is_last(queue_.front())) {
    QOB_CHECK(queue_.front());
    return std::string_view();
  }
  current_ = std::move(*queue_.front());
  queue_.pop_front();
  changed_.notify_all();
  return current_;
}

}  // namespace qob
