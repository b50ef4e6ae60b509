/*
 * Draws scrolling lists and turns key presses into a highlighted position, plus a set of ticks for
 * MultipleChoice. `draw` works out `page_` and `first_visible_` from the screen size, and `press`
 * reuses that `page_` for the page keys. MultipleChoice acts on its own keys first and, unless it
 * quits, hands the press to SingleChoice. The items are held by reference, so the caller's list
 * must outlive the dialogue.
 */
#include "cli/terminal/list_dialogues.hpp"

#include <algorithm>

#include "cli/terminal/style.hpp"
#include "cli/terminal/text_layout.hpp"

namespace qob::cli {

Frame SingleChoice::draw(const std::string& heading, ScreenSize space) {
  auto rows = break_into_rows(heading, space.columns);
  const bool scrolls = rows.size() + items_.size() > space.rows;
  // The place line needs a row too: 24 rows under a one-row heading leave 22 items. A tiny screen
  // still gets one item.
  page_ = scrolls ? std::max(space.rows, rows.size() + 2) - rows.size() - 1 : items_.size();
  // Moves the window no further than needed: with `page_` 22 and `current_` 22, a window at 0
  // moves to 1. The upper bound keeps the last page full.
  first_visible_ =
      std::clamp(first_visible_, current_ - std::min(current_, page_ - 1), std::min(current_, items_.size() - page_));

  for (auto index = first_visible_; index < first_visible_ + page_; ++index) {
    const auto item = printable(items_[index]);
    const auto row = index == current_ ? styled(style::kDone, "❯ ") + mark(index) + styled(style::kCurrent, item)
                                       : "  " + mark(index) + item;
    rows.push_back(shorten(row, space.columns));
  }
  if (scrolls) {
    const auto place = fmt::format("  {}{} {}/{}", first_visible_ > 0 ? "↑" : " ",
                                   first_visible_ + page_ < items_.size() ? "↓" : " ", current_ + 1, items_.size());
    rows.push_back(shorten(styled(style::kHint, place), space.columns));
  }
  return {.rows = rows};
}

Dialogue::Outcome SingleChoice::press(const KeyPress& press) {
  const auto last = items_.size() - 1;
  switch (press.key) {
    case Key::Enter: return Outcome::Answered;
    case Key::Up: current_ = current_ == 0 ? last : current_ - 1; break;
    case Key::Down:
    case Key::Tab: current_ = current_ == last ? 0 : current_ + 1; break;
    // Up and Down wrap around, but the page keys stop at the ends; the minimum keeps the unsigned
    // subtraction from wrapping.
    case Key::PageUp: current_ -= std::min(current_, page_); break;
    case Key::PageDown: current_ = std::min(last, current_ + page_); break;
    case Key::Home: current_ = 0; break;
    case Key::End: current_ = last; break;
    default: break;
  }
  return Outcome::Open;
}

MultipleChoice::MultipleChoice(const Strings& items, std::vector<bool> chosen, bool may_quit)
    : SingleChoice(items), chosen_(std::move(chosen)), may_quit_(may_quit) {
  // Items beyond the end of `chosen` start unticked.
  chosen_.resize(items.size());
}

Dialogue::Outcome MultipleChoice::press(const KeyPress& press) {
  if (press.text == " ") {
    chosen_[current()].flip();
  } else if (press.text == "a") {
    // Ticks everything while at least one item is unticked, and clears everything once all are
    // ticked.
    chosen_.assign(chosen_.size(), contains(chosen_, false));
  } else if (may_quit_ && (press.key == Key::Escape || press.text == "q")) {
    return Outcome::Quit;
  }
  return SingleChoice::press(press);
}

std::vector<std::size_t> MultipleChoice::chosen_positions() const {
  std::vector<std::size_t> positions;
  for (std::size_t index = 0; index < chosen_.size(); ++index) {
    if (chosen_[index]) {
      positions.push_back(index);
    }
  }
  return positions;
}

Strings MultipleChoice::chosen_items() const {
  Strings items;
  for (const auto index : chosen_positions()) {
    items.push_back(items_[index]);
  }
  return items;
}

std::string MultipleChoice::mark(std::size_t index) const {
  return chosen_[index] ? styled(style::kDone, "[x] ") : styled(style::kHint, "[ ] ");
}

}  // namespace qob::cli
