/*
 * Turns a pushed HTTP response into one that is read on demand. The receiver thread runs the
 * request and stores head, chunks and final outcome under one mutex, while the consumer waits on
 * the shared condition variable in head() and read(). A full queue blocks the receiver in
 * accept(), so a slow reader slows the download. Destruction sets the abandoned flag, which makes
 * the next accept() fail and end the request.
 */
#include "git/builtin/pulled_response.hpp"

#include "host/processes/work_stop.hpp"

namespace qob {
namespace {

/// A chunk has at most 16 KiB.
constexpr std::size_t kMaxWaitingChunks = 256;

/// The receiver's thread is part of the work of the thread that asks.
HttpRequest with_work_stop(HttpRequest request) {
  // A stop token that the caller has set is kept.
  if (const auto work = current_work_stop(); work && !request.stop.stop_possible()) {
    request.stop = work->token();
  }
  return request;
}

}  // namespace

PulledResponse::PulledResponse(HttpRequest request)
    : receiver_([this, request = with_work_stop(std::move(request))] { receive(request); }) {}

PulledResponse::~PulledResponse() {
  const std::lock_guard lock(mutex_);
  abandoned_ = true;
  changed_.notify_all();
}

Result<HttpHead> PulledResponse::head() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return head_ || outcome_; });
  if (head_) {
    return *head_;
  }
  QOB_CHECK(*outcome_);
  return fail("the server sent no response");
}

Result<std::size_t> PulledResponse::read(std::span<char> buffer) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !chunks_.empty() || outcome_; });
  // Queued chunks go out before the outcome is looked at, so a failed transfer still delivers what
  // arrived before the failure.
  if (chunks_.empty()) {
    QOB_CHECK(*outcome_);
    return 0;
  }
  std::string& chunk = chunks_.front();
  // With a 4096-byte buffer, a 16384-byte chunk takes four reads, and the last one frees its place
  // in the queue.
  const std::size_t count = chunk.copy(buffer.data(), buffer.size());
  if (chunk.erase(0, count).empty()) {
    chunks_.pop_front();
    changed_.notify_all();
  }
  return count;
}

void PulledResponse::receive(const HttpRequest& request) {
  const auto on_head = [this](const HttpHead& head) -> Result<void> {
    const std::lock_guard lock(mutex_);
    head_ = head;
    changed_.notify_all();
    return {};
  };
  auto outcome =
      stream_request(request, {.on_head = on_head, .on_chunk = std::bind_front(&PulledResponse::accept, this)});

  const std::lock_guard lock(mutex_);
  outcome_ = std::move(outcome);
  changed_.notify_all();
}

Result<void> PulledResponse::accept(std::string_view chunk) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return chunks_.size() < kMaxWaitingChunks || abandoned_; });
  if (abandoned_) {
    return fail("the response is no longer wanted");
  }
  // An empty chunk in the queue would make read() return 0, which means the end of the body.
  if (!chunk.empty()) {
    chunks_.emplace_back(chunk);
    changed_.notify_all();
  }
  return {};
}

}  // namespace qob
