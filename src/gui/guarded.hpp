#pragma once

#include <mutex>
#include <utility>

namespace qob::gui {

/// A value that threads share. Readers get a copy.
template <class T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}

  [[nodiscard]] T get() const {
    const std::scoped_lock lock(mutex_);
    return value_;
  }

  /// Returns the value that was there.
  T set(T value) {
    const std::scoped_lock lock(mutex_);
    return std::exchange(value_, std::move(value));
  }

  /// Calls `action` with the value while no other thread can reach it.
  template <class Action>
  auto with(Action&& action) {
    const std::scoped_lock lock(mutex_);
    return action(value_);
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace qob::gui
