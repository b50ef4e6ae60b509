#pragma once

#include <cstdint>
#include <string_view>

#include "net/http.hpp"

namespace qob {

/// Stands between a request and its receiver, and ends the response with `TooLarge` as soon as its Content-Length or
/// its bytes go beyond `limit`: a server that lies or never ends costs no more than that.
class BodyLimit {
 public:
  BodyLimit(std::uint64_t limit, const HttpReceiver& receiver);
  BodyLimit(const BodyLimit&) = delete;
  BodyLimit& operator=(const BodyLimit&) = delete;

  /// Valid while this lives.
  [[nodiscard]] const HttpReceiver& receiver() const { return bounded_; }

 private:
  Result<void> take_head(const HttpHead& head);
  Result<void> take_chunk(std::string_view chunk);

  std::uint64_t limit_;
  const HttpReceiver& receiver_;
  std::uint64_t received_ = 0;
  HttpReceiver bounded_;
};

}  // namespace qob
