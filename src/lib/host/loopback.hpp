#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/result.hpp"

namespace qob {

/// A TCP socket that only this machine can reach. No child inherits it.
class Socket {
 public:
  /// On 127.0.0.1, at a port that the system picks.
  static Result<Socket> listen_on_loopback();

  Socket(Socket&& other) noexcept : native_(std::exchange(other.native_, kNone)) {}
  Socket& operator=(Socket&& other) = delete;
  ~Socket();

  [[nodiscard]] Result<std::uint16_t> port() const;
  /// Absent when no client came within `patience`.
  [[nodiscard]] Result<std::optional<Socket>> accept(std::chrono::milliseconds patience) const;
  /// No single read or write blocks for longer.
  void limit_waits(std::chrono::seconds limit) const;

  [[nodiscard]] std::intptr_t native() const { return native_; }

 private:
  static constexpr std::intptr_t kNone = -1;

  explicit Socket(std::intptr_t native) : native_(native) {}

  std::intptr_t native_;
};

}  // namespace qob
