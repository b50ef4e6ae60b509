#pragma once

#include <chrono>
#include <optional>
#include <thread>

namespace qob {

/// How long to wait before the next attempt; absent to give up.
using RetryDelay = std::optional<std::chrono::milliseconds>;

/// Calls `attempt(number)`, counting from 1, until it succeeds or `delay_after(number, error)` gives up.
/// Returns the last result.
template <class Attempt, class DelayAfter>
auto retry(Attempt attempt, DelayAfter delay_after) {
  for (int number = 1;; ++number) {
    auto result = attempt(number);
    const RetryDelay delay = result ? RetryDelay() : RetryDelay(delay_after(number, result.error()));
    if (!delay) {
      return result;
    }
    std::this_thread::sleep_for(*delay);
  }
}

}  // namespace qob
