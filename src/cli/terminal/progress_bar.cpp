/*
 * Keeps a position, a length and a start time under one mutex and renders them as a bar. The
 * setters only store values; the animation's callback draws them, so frequent updates cost little.
 * `finish` and `abandon` print a last copy through `end`, which clears `started_`; from then on
 * the callback yields an empty text until a setter starts the bar again.
 */
#include "cli/terminal/progress_bar.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "cli/terminal/live_area.hpp"
#include "cli/terminal/output.hpp"
#include "cli/terminal/style.hpp"
#include "cli/terminal/text_layout.hpp"

namespace qob::cli {
namespace {

std::string format_bytes(std::uint64_t bytes) {
  if (bytes < 1024) {
    return fmt::format("{} B", bytes);
  }
  constexpr std::string_view kPrefixes = "KMGT";
  double amount = static_cast<double>(bytes) / 1024;
  std::size_t prefix = 0;
  // Stops at the last prefix, so larger amounts just grow: 1536 gives "1.50 KiB", and 2048 TiB
  // stays "2048.00 TiB".
  for (; amount >= 1024 && prefix + 1 < kPrefixes.size(); ++prefix) {
    amount /= 1024;
  }
  return fmt::format("{:.2f} {}iB", amount, kPrefixes[prefix]);
}

std::string format_elapsed(double seconds) {
  const auto whole = static_cast<std::uint64_t>(seconds);
  return fmt::format("{:02}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

// Assumes the average speed so far holds: 10 seconds for a share of 0.25 leave 10 * 0.75 / 0.25 =
// 30 seconds. A share of 0 has no speed to go by and shows 0.0s.
std::string format_eta_seconds(double elapsed, double share) {
  return fmt::format("{:.1f}s", share > 0 ? elapsed * (1 - share) / share : 0.0);
}

std::string cells(double share, std::size_t count) {
  std::string filled(static_cast<std::size_t>(share * static_cast<double>(count)), '#');
  // The arrow takes one of the unfilled cells: half of 10 gives "#####>----", while a full bar has
  // no arrow.
  if (share > 0 && filled.size() < count) {
    filled += '>';
  }
  return styled(style::kBarFilled, filled) + styled(style::kBarEmpty, std::string(count - filled.size(), '-'));
}

}  // namespace

// `animation_` is the last member, so all that its callback reads is constructed before it and
// destroyed after it.
ProgressBar::ProgressBar(Unit unit)
    : unit_(unit), length_(unit == Unit::Percent ? 100 : 0), animation_([this](std::size_t frame) {
        const std::lock_guard lock(mutex_);
        return started_ ? draw(spinner_tick(frame)) : "";
      }) {}

ProgressBar::~ProgressBar() {
  finish();
}

void ProgressBar::set_position(std::uint64_t position) {
  const std::lock_guard lock(mutex_);
  position_ = position;
  // Keeps the start time of a running bar; only one that has ended gets a new clock.
  started_ = started_.value_or(Clock::now());
}

void ProgressBar::set_progress(std::uint64_t position, std::uint64_t length) {
  const std::lock_guard lock(mutex_);
  position_ = position;
  length_ = length;
  started_ = started_.value_or(Clock::now());
}

void ProgressBar::finish() {
  const std::lock_guard lock(mutex_);
  position_ = length_;
  end();
}

void ProgressBar::abandon() {
  const std::lock_guard lock(mutex_);
  end();
}

void ProgressBar::end() {
  // Without a length nothing was downloaded, and an empty bar would only be noise.
  if (started_ && length_ > 0 && can_draw_on(StandardStream::Errors)) {
    leave_on_screen(draw(" "));
  }
  started_.reset();
}

std::string ProgressBar::draw(std::string_view tick) const {
  const double elapsed = std::chrono::duration<double>(Clock::now() - *started_).count();
  // A position past the length counts as full, and an unknown length as 0 rather than a division
  // by zero.
  const double share = length_ == 0 ? 0 : std::min(1.0, static_cast<double>(position_) / static_cast<double>(length_));
  const auto amount = unit_ == Unit::Bytes ? fmt::format(" {}/{}", format_bytes(position_), format_bytes(length_)) : "";

  const auto before = fmt::format("{} [{}] [", styled(style::kDone, tick), format_elapsed(elapsed));
  const auto after = fmt::format("]{} ({})", amount, format_eta_seconds(elapsed, share));
  const auto columns = drawing_space().columns;
  // The cells fill what the texts leave of the row; the minimum gives none when the texts alone
  // are too wide.
  return before + cells(share, columns - std::min(columns, display_width(before + after))) + after;
}

}  // namespace qob::cli
