#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <bit>

#include "host/calls_posix.hpp"
#include "host/keyboard.hpp"

namespace qob {
namespace {

/// The bytes of one key come together; only this pause tells Escape from the start of a sequence.
constexpr std::chrono::milliseconds kWithinKey{50};

/// What follows ESC and "[" or "O".
constexpr std::pair<std::string_view, Key> kSequences[] = {
    {"A", Key::Up},      {"B", Key::Down},    {"C", Key::Right},     {"D", Key::Left}, {"H", Key::Home},
    {"F", Key::End},     {"1~", Key::Home},   {"7~", Key::Home},     {"4~", Key::End}, {"8~", Key::End},
    {"3~", Key::Delete}, {"5~", Key::PageUp}, {"6~", Key::PageDown},
};

Result<std::optional<char>> read_byte(std::chrono::milliseconds patience) {
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN};
  QOB_CHECK(
      posix::checked(posix::uninterrupted([&] { return ::poll(&input, 1, static_cast<int>(patience.count())); })));
  if (input.revents == 0) {
    return std::nullopt;
  }
  char byte = 0;
  const auto count = posix::uninterrupted([&] { return ::read(STDIN_FILENO, &byte, 1); });
  QOB_CHECK(posix::checked(count));
  if (count == 0) {
    return fail("the terminal was closed");
  }
  return byte;
}

/// NUL when the key has no more. An error shows again at the next key.
char next_byte_of_key() {
  return read_byte(kWithinKey).value_or(std::nullopt).value_or('\0');
}

Key read_after_escape() {
  const char introducer = next_byte_of_key();
  if (introducer != '[' && introducer != 'O') {
    return introducer == '\0' ? Key::Escape : Key::Other;
  }
  std::string sequence;
  do {
    sequence += next_byte_of_key();
  } while (sequence.back() >= ' ' && sequence.back() < '@');
  for (const auto& [known, key] : kSequences) {
    if (sequence == known) {
      return key;
    }
  }
  return Key::Other;
}

}  // namespace

Result<Keyboard> Keyboard::open() {
  termios before{};
  QOB_CHECK(posix::checked(::tcgetattr(STDIN_FILENO, &before)));
  termios raw = before;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // A suspended program would leave these modes to the shell.

  const UninterruptedStep step;
  QOB_CHECK(posix::checked(::tcsetattr(STDIN_FILENO, TCSANOW, &raw)));
  return Keyboard([before] { ::tcsetattr(STDIN_FILENO, TCSANOW, &before); });
}

Result<std::optional<KeyPress>> Keyboard::read(std::chrono::milliseconds patience) {
  QOB_TRY(const auto first, read_byte(patience));
  if (!first) {
    return std::nullopt;
  }
  if (*first == '\x1b') {
    return KeyPress{read_after_escape()};
  }
  std::string character(1, *first);
  for (int more = std::countl_one(static_cast<unsigned char>(*first)) - 1; more > 0; --more) {
    character += next_byte_of_key();
  }
  return key_of_character(character);
}

}  // namespace qob
