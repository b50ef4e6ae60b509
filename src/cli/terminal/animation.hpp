#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace qob::cli {

/// While it lives, redraws one line at the foot of standard error 20 times a second, if that is a terminal.
class Animation {
 public:
  /// Is called on a thread of its own, with the number of the frame. An empty result shows nothing.
  using Painter = std::function<std::string(std::size_t frame)>;

  explicit Animation(Painter paint);

 private:
  std::jthread thread_;
};

std::string_view spinner_tick(std::size_t frame);

}  // namespace qob::cli
