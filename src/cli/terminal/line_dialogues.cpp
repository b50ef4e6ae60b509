#include "cli/terminal/line_dialogues.hpp"

#include <algorithm>

#include "cli/terminal/style.hpp"
#include "cli/terminal/text_layout.hpp"

namespace qob::cli {
namespace {

std::string lead_in(const std::string& heading, std::string_view hint) {
  return heading + styled(style::kHint, hint.empty() ? " › " : fmt::format(" ({}) › ", printable(hint)));
}

std::string take_first(std::string& text) {
  std::string character(first_character(text));
  text.erase(0, character.size());
  return character;
}

std::string take_last(std::string& text) {
  std::string character(last_character(text));
  text.resize(text.size() - character.size());
  return character;
}

}  // namespace

Frame TextInput::draw(const std::string& heading, ScreenSize space) {
  const auto start = lead_in(heading, default_text_) + printable(before_);
  const auto up_to_cursor = break_into_rows(start, space.columns);
  auto rows = break_into_rows(start + printable(after_), space.columns);

  // Of a text that is taller than the screen, the part around the cursor is shown.
  const auto hidden = up_to_cursor.size() - std::min(up_to_cursor.size(), space.rows);
  rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(hidden));
  rows.resize(std::min(rows.size(), space.rows));
  return {.rows = rows,
          .cursor = Frame::Position{up_to_cursor.size() - 1 - hidden, display_width(up_to_cursor.back())}};
}

Dialogue::Outcome TextInput::press(const KeyPress& press) {
  switch (press.key) {
    case Key::Enter: return Outcome::Answered;
    case Key::Text: before_ += press.text; break;
    case Key::Backspace: take_last(before_); break;
    case Key::Delete: take_first(after_); break;
    case Key::EraseLine: before_.clear(); break;
    case Key::Left: after_.insert(0, take_last(before_)); break;
    case Key::Right: before_ += take_first(after_); break;
    case Key::Home: after_.insert(0, std::exchange(before_, "")); break;
    case Key::End: before_ += std::exchange(after_, ""); break;
    case Key::Tab: before_ = before_.empty() && after_.empty() ? default_text_ : before_; break;
    default: break;
  }
  return Outcome::Open;
}

std::string TextInput::answer_text() const {
  const auto typed = before_ + after_;
  return typed.empty() ? default_text_ : typed;
}

Frame Confirmation::draw(const std::string& heading, ScreenSize space) {
  return {.rows = break_into_rows(lead_in(heading, "y/n") + styled(style::kCurrent, answer_text()), space.columns)};
}

Dialogue::Outcome Confirmation::press(const KeyPress& press) {
  if (const auto letter = to_lower(press.text); letter == "y" || letter == "n") {
    answer_ = letter == "y";
  } else if (press.key == Key::Left || press.key == Key::Right || press.key == Key::Tab) {
    answer_ = !answer_;
  }
  return press.key == Key::Enter ? Outcome::Answered : Outcome::Open;
}

}  // namespace qob::cli
