#pragma once

#include <string>
#include <utility>

#include "cli/terminal/dialogue.hpp"

namespace qob::cli {

/// One line of text, with the usual editing keys. Tab copies the default into it.
class TextInput final : public Dialogue {
 public:
  explicit TextInput(std::string default_text) : default_text_(std::move(default_text)) {}

  [[nodiscard]] Frame draw(const std::string& heading, ScreenSize space) override;
  Outcome press(const KeyPress& press) override;
  [[nodiscard]] std::string answer_text() const override;

 private:
  std::string default_text_;
  /// What was typed, on either side of the cursor.
  std::string before_;
  std::string after_;
};

/// "y" and "n" choose, and Enter confirms: an Enter typed from habit must not answer the next question.
class Confirmation final : public Dialogue {
 public:
  explicit Confirmation(bool default_answer) : answer_(default_answer) {}

  [[nodiscard]] Frame draw(const std::string& heading, ScreenSize space) override;
  Outcome press(const KeyPress& press) override;
  [[nodiscard]] std::string answer_text() const override { return answer_ ? "yes" : "no"; }

  [[nodiscard]] bool answer() const { return answer_; }

 private:
  bool answer_;
};

}  // namespace qob::cli
