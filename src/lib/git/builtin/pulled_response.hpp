#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "net/http.hpp"

namespace qob {

/// A response that its consumer pulls, as libgit2 does, from the HTTP client, which pushes. The request runs on a
/// thread of its own, a bounded distance ahead of the reader, so a pack is indexed while it arrives.
class PulledResponse {
 public:
  explicit PulledResponse(HttpRequest request);
  /// Abandons the rest of the body.
  ~PulledResponse();

  /// Waits for the head.
  Result<HttpHead> head();
  /// Waits for more of the body, and returns the number of bytes read; 0 at the end.
  Result<std::size_t> read(std::span<char> buffer);

 private:
  void receive(const HttpRequest& request);
  Result<void> accept(std::string_view chunk);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<HttpHead> head_;
  std::deque<std::string> chunks_;
  std::optional<Result<void>> outcome_;
  bool abandoned_ = false;
  /// Last, so that it is joined before the rest goes.
  std::jthread receiver_;
};

}  // namespace qob
