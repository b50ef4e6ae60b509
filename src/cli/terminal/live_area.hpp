#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

#include "base/text.hpp"
#include "host/screen.hpp"

// The rows at the foot of standard error that a prompt, a spinner or a bar redraws. Any thread may use them.
namespace qob::cli {

/// The least time between two drawings.
inline constexpr std::chrono::milliseconds kFrameTime{50};

struct Frame {
  struct Position {
    std::size_t row = 0;
    std::size_t column = 0;

    bool operator==(const Position&) const = default;
  };

  /// With their styles. They must fit `drawing_space`.
  Strings rows;
  /// Absent hides the cursor.
  std::optional<Position> cursor;

  bool operator==(const Frame&) const = default;
};

/// The screen without its last column, in which terminals disagree on where the cursor is.
ScreenSize drawing_space();

/// Replaces what the area shows. A frame without rows clears it and brings the cursor back.
void show_frame(const Frame& frame);

/// Clears the area and writes whole lines in its place. Its owner's next frame appears below them.
void write_above_frame(StandardStream stream, std::string_view lines);

}  // namespace qob::cli
