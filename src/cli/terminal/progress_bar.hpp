#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "cli/terminal/animation.hpp"

namespace qob::cli {

/// A bar on standard error, if that is a terminal. Any thread may move it, as often as it likes.
class ProgressBar {
 public:
  enum class Unit { Percent, Bytes };

  explicit ProgressBar(Unit unit);
  /// Finishes a bar that is still running.
  ~ProgressBar();

  /// Either starts a bar that has ended again, on a new line.
  void set_position(std::uint64_t position);
  void set_progress(std::uint64_t position, std::uint64_t length);

  /// These two end the bar and leave it on the screen: full, or as it stands.
  void finish();
  void abandon();

 private:
  using Clock = std::chrono::steady_clock;

  // Both need the lock.
  void end();
  [[nodiscard]] std::string draw(std::string_view tick) const;

  const Unit unit_;
  std::mutex mutex_;
  std::uint64_t position_ = 0;
  std::uint64_t length_;
  /// Absent once the bar has ended.
  std::optional<Clock::time_point> started_ = Clock::now();
  Animation animation_;
};

}  // namespace qob::cli
