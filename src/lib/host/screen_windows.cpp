/*
 * Works on the console behind the chosen output stream: reads the size of its visible window, not
 * of the whole buffer, and adds escape sequences to its output mode, keeping the other flags.
 */
#include <windows.h>

#include "host/screen.hpp"

namespace qob {
namespace {

HANDLE output_handle(StandardStream stream) {
  return GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

}  // namespace

std::optional<ScreenSize> screen_size(StandardStream stream) {
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!GetConsoleScreenBufferInfo(output_handle(stream), &buffer)) {
    return std::nullopt;
  }
  const auto& window = buffer.srWindow;
  // Both edges belong to the window, so Top 0 and Bottom 29 make 30 rows.
  return ScreenSize{.rows = static_cast<std::size_t>(window.Bottom - window.Top + 1),
                    .columns = static_cast<std::size_t>(window.Right - window.Left + 1)};
}

bool enable_escape_sequences(StandardStream stream) {
  DWORD mode = 0;
  return GetConsoleMode(output_handle(stream), &mode) &&
         SetConsoleMode(output_handle(stream), mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace qob
