#pragma once

#include <cstddef>
#include <vector>

#include "cli/terminal/dialogue.hpp"

namespace qob::cli {

/// A list of at least one item, which scrolls when it is longer than the screen.
class SingleChoice : public Dialogue {
 public:
  explicit SingleChoice(const Strings& items) : items_(items) {}

  [[nodiscard]] Frame draw(const std::string& heading, ScreenSize space) override;
  Outcome press(const KeyPress& press) override;
  [[nodiscard]] std::string answer_text() const override { return items_[current_]; }

  [[nodiscard]] std::size_t current() const { return current_; }

 protected:
  /// What stands between the pointer and the item.
  [[nodiscard]] virtual std::string mark(std::size_t /*index*/) const { return ""; }

  const Strings& items_;

 private:
  std::size_t current_ = 0;
  std::size_t first_visible_ = 0;
  std::size_t page_ = 1;
};

/// Space toggles an item and "a" all of them.
class MultipleChoice final : public SingleChoice {
 public:
  MultipleChoice(const Strings& items, std::vector<bool> chosen, bool may_quit);

  Outcome press(const KeyPress& press) override;
  [[nodiscard]] std::string answer_text() const override { return join(chosen_items(), ", "); }

  [[nodiscard]] std::vector<std::size_t> chosen_positions() const;
  [[nodiscard]] Strings chosen_items() const;

 private:
  [[nodiscard]] std::string mark(std::size_t index) const override;

  std::vector<bool> chosen_;
  bool may_quit_;
};

}  // namespace qob::cli
