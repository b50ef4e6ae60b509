#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "archive/byte_source.hpp"

namespace qob {

/// Draws on `source` from a thread of its own, a few blocks ahead, so that decoding and writing go on side by side.
class ReadAhead final : public ByteSource {
 public:
  explicit ReadAhead(ByteSource& source);

  Result<std::string_view> next() override;

 private:
  void fill_queue(ByteSource& source, const std::stop_token& stop);

  std::mutex mutex_;
  std::condition_variable_any changed_;
  /// The end or an error is its last element, and stays there.
  std::deque<Result<std::string>> queue_;
  std::string current_;
  /// Last, so that it has ended before the rest goes.
  std::jthread thread_;
};

}  // namespace qob
