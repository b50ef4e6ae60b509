#include <windows.h>

#include "host/calls_windows.hpp"
#include "host/keyboard.hpp"

namespace qob {
namespace {

constexpr std::pair<WORD, Key> kVirtualKeys[] = {
    {VK_UP, Key::Up},        {VK_DOWN, Key::Down},     {VK_LEFT, Key::Left},
    {VK_RIGHT, Key::Right},  {VK_HOME, Key::Home},     {VK_END, Key::End},
    {VK_PRIOR, Key::PageUp}, {VK_NEXT, Key::PageDown}, {VK_DELETE, Key::Delete},
};

/// Passes over the console's other events: the mouse, the focus, keys that come up.
Result<std::optional<KEY_EVENT_RECORD>> read_key_down(std::chrono::milliseconds patience) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  while (WaitForSingleObject(input, static_cast<DWORD>(patience.count())) != WAIT_TIMEOUT) {
    INPUT_RECORD record{};
    DWORD count = 0;
    QOB_CHECK(win32::checked(ReadConsoleInputW(input, &record, 1, &count)));
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
      return record.Event.KeyEvent;
    }
  }
  return std::nullopt;
}

}  // namespace

Result<Keyboard> Keyboard::open() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD before = 0;
  QOB_CHECK(win32::checked(GetConsoleMode(input, &before)));
  const DWORD raw =
      (before | ENABLE_PROCESSED_INPUT) & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);

  const UninterruptedStep step;
  QOB_CHECK(win32::checked(SetConsoleMode(input, raw)));
  return Keyboard([input, before] { SetConsoleMode(input, before); });
}

Result<std::optional<KeyPress>> Keyboard::read(std::chrono::milliseconds patience) {
  QOB_TRY(const auto event, read_key_down(patience));
  if (!event) {
    return std::nullopt;
  }
  for (const auto& [code, key] : kVirtualKeys) {
    if (event->wVirtualKeyCode == code) {
      return KeyPress{key};
    }
  }
  std::wstring units(1, event->uChar.UnicodeChar);
  if (IS_HIGH_SURROGATE(units.front())) {
    QOB_TRY(const auto second, read_key_down(patience));
    units += second ? second->uChar.UnicodeChar : L'\0';
  }
  return key_of_character(win32::from_wide(units));
}

}  // namespace qob
