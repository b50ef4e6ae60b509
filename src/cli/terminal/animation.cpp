#include "cli/terminal/animation.hpp"

#include <condition_variable>
#include <mutex>

#include "base/log.hpp"
#include "cli/terminal/live_area.hpp"
#include "cli/terminal/style.hpp"
#include "cli/terminal/text_layout.hpp"

namespace qob::cli {
namespace {

void animate(const std::stop_token& stop, const Animation::Painter& paint) {
  std::mutex mutex;
  std::unique_lock lock(mutex);
  std::condition_variable_any alarm;
  bool visible = false;
  // It begins with a pause, so that nothing flashes for work that is done at once.
  for (std::size_t frame = 0; !alarm.wait_for(lock, stop, kFrameTime, [&] { return stop.stop_requested(); }); ++frame) {
    const auto line = paint(frame);
    if (!line.empty()) {
      show_frame({.rows = {shorten(line, drawing_space().columns)}});
    } else if (visible) {
      show_frame({});
    }
    visible = !line.empty();
  }
  if (visible) {
    show_frame({});
  }
}

}  // namespace

Animation::Animation(Painter paint) {
  if (can_draw_on(StandardStream::Errors)) {
    // The frames of work that runs ahead wait with its lines, and go with them when they are dropped.
    thread_ = std::jthread([paint = std::move(paint), held = log::is_this_thread_held()](const std::stop_token& stop) {
      if (held) {
        log::join_held();
      }
      animate(stop, paint);
    });
  }
}

std::string_view spinner_tick(std::size_t frame) {
  static constexpr std::string_view kTicks[] = {"⠁", "⠂", "⠄", "⡀", "⢀", "⠠", "⠐", "⠈"};
  return kTicks[frame % std::size(kTicks)];
}

}  // namespace qob::cli
