#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/result.hpp"
#include "host/processes/interrupt.hpp"

namespace qob {

enum class Key {
  Text,
  Enter,
  Escape,
  Tab,
  Backspace,
  Delete,
  EraseLine,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Other
};

struct KeyPress {
  Key key = Key::Other;
  /// For `Key::Text`: one character in UTF-8.
  std::string text;
};

/// While it lives, the terminal on standard input hands over each key at once and echoes none. Ctrl-C still
/// interrupts, and the terminal gets its modes back then too.
class Keyboard {
 public:
  static Result<Keyboard> open();

  Keyboard(Keyboard&& other) noexcept
      : restore_(std::exchange(other.restore_, nullptr)), cleanup_(std::move(other.cleanup_)) {}
  ~Keyboard() {
    if (restore_) {
      restore_();
    }
  }

  /// Absent when no key comes in time. Reads no further than that key, so what is typed ahead is kept.
  Result<std::optional<KeyPress>> read(std::chrono::milliseconds patience);

 private:
  explicit Keyboard(const std::function<void()>& restore) : restore_(restore), cleanup_(restore) {}

  std::function<void()> restore_;
  InterruptCleanup cleanup_;
};

/// The key that sends this character, which is given in UTF-8.
KeyPress key_of_character(std::string character);

}  // namespace qob
