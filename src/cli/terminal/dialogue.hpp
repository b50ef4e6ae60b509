#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "cli/terminal/live_area.hpp"
#include "host/keyboard.hpp"

namespace qob::cli {

/// One kind of prompt: how it looks and what keys do to it. `ask` owns the terminal.
class Dialogue {
 public:
  enum class Outcome { Open, Answered, Quit };

  virtual ~Dialogue() = default;

  /// `heading` is the styled question.
  [[nodiscard]] virtual Frame draw(const std::string& heading, ScreenSize space) = 0;
  virtual Outcome press(const KeyPress& press) = 0;
  /// What stays on the screen beside the question.
  [[nodiscard]] virtual std::string answer_text() const = 0;
};

/// Runs the dialogue until it is answered. The terminal is as before on every way out, an interrupt included.
Result<void> ask(std::string_view question, Dialogue& dialogue);

}  // namespace qob::cli
