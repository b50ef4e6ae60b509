/*
 * Asks the terminal driver for the window size of standard output or standard error; a size with
 * zero rows or columns counts as unknown.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include "host/screen.hpp"

namespace qob {

std::optional<ScreenSize> screen_size(StandardStream stream) {
  winsize size{};
  const int descriptor = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return std::nullopt;
  }
  return ScreenSize{.rows = size.ws_row, .columns = size.ws_col};
}

bool enable_escape_sequences(StandardStream stream) {
  return is_terminal(stream);
}

}  // namespace qob
