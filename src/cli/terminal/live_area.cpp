#include "cli/terminal/live_area.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "base/log.hpp"
#include "cli/terminal/style.hpp"
#include "host/processes/interrupt.hpp"

namespace qob::cli {
namespace {

constexpr ScreenSize kUsualScreen = {.rows = 24, .columns = 80};
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kEraseBelow = "\r\x1b[J";

/// To these terminals a step of 0 is a step of 1.
std::string move_cursor(std::size_t steps, char direction) {
  return steps == 0 ? "" : fmt::format("\x1b[{}{}", steps, direction);
}

std::string erasing(const Frame& shown) {
  if (shown.rows.empty()) {
    return "";
  }
  return move_cursor(shown.cursor ? shown.cursor->row : shown.rows.size() - 1, 'A').append(kEraseBelow);
}

std::string drawing(const Frame& frame) {
  if (frame.rows.empty()) {
    return std::string(kShowCursor);
  }
  auto text = styles_for(StandardStream::Errors, join(frame.rows, "\r\n"));
  if (!frame.cursor) {
    return text.append(kHideCursor);
  }
  return fmt::format("{}{}\r{}{}", text, move_cursor(frame.rows.size() - 1 - frame.cursor->row, 'A'),
                     move_cursor(frame.cursor->column, 'C'), kShowCursor);
}

class LiveArea {
 public:
  void show(const Frame& frame) {
    const std::lock_guard lock(mutex_);
    replace(frame);
  }

  void write_above(StandardStream stream, std::string_view lines) {
    const std::lock_guard lock(mutex_);
    replace({});
    write_console(stream, lines);
  }

  /// The other threads go on for a moment after an interrupt, and must not hide the cursor again.
  void close() {
    const std::lock_guard lock(mutex_);
    replace({});
    closed_ = true;
  }

 private:
  void replace(const Frame& frame) {
    if (!closed_ && frame != shown_) {
      write_console(StandardStream::Errors, erasing(shown_) + drawing(frame));
      shown_ = frame;
    }
  }

  std::mutex mutex_;
  Frame shown_;
  bool closed_ = false;
};

LiveArea& live_area() {
  // Never destroyed: a thread that is still running may log while the process ends.
  static auto& area = *new LiveArea;
  return area;
}

}  // namespace

ScreenSize drawing_space() {
  const auto screen = screen_size(StandardStream::Errors).value_or(kUsualScreen);
  return {.rows = screen.rows, .columns = std::max<std::size_t>(screen.columns, 2) - 1};
}

void show_frame(const Frame& frame) {
  [[maybe_unused]] static const auto& cleanup = *new InterruptCleanup([] { live_area().close(); });
  // The bar of work that runs ahead shows nothing until its lines are given; its next frame shows where it is.
  if (!log::defer_while_held([] {})) {
    live_area().show(frame);
  }
}

void write_above_frame(StandardStream stream, std::string_view lines) {
  // The lines of work that runs ahead keep their place among its log records.
  if (!log::defer_while_held([stream, kept = std::string(lines)] { live_area().write_above(stream, kept); })) {
    live_area().write_above(stream, lines);
  }
}

}  // namespace qob::cli
