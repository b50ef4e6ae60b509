#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace qob::test {

/// Whether `done` comes true within `patience`: a test of a wait that never ends fails rather than hangs.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds patience = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace qob::test
