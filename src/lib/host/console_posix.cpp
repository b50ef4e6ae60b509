/*
 * Writes to the standard streams, asks whether they are terminals and fills closed ones, all
 * through their fixed descriptor numbers.
 */
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "host/calls_posix.hpp"
#include "host/console.hpp"

namespace qob {
namespace {

int descriptor_of(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input: return STDIN_FILENO;
    case StandardStream::Output: return STDOUT_FILENO;
    default: return STDERR_FILENO;
  }
}

}  // namespace

void write_console(StandardStream stream, std::string_view text) {
  const int target = descriptor_of(stream);
  while (!text.empty()) {
    const auto count = posix::uninterrupted([&] { return ::write(target, text.data(), text.size()); });
    if (count >= 0) {
      // A write may take only a part: when 4 of 10 bytes went out, the other 6 go round again.
      text.remove_prefix(count);
    } else if (errno == EAGAIN) {
      // Another program that shares the stream has made it non-blocking.
      pollfd writable{.fd = target, .events = POLLOUT};
      ::poll(&writable, 1, -1);
    } else {
      // Any other error drops the rest, and the caller is not told.
      return;
    }
  }
}

bool is_terminal(StandardStream stream) {
  return ::isatty(descriptor_of(stream)) == 1;
}

void fill_closed_standard_streams() {
  // Ascending order matters: with 0 and 2 closed, the first open gets 0 and the next 2.
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // The lowest free number is the closed stream itself.
    if (::fcntl(stream, F_GETFD) == -1 && errno == EBADF) {
      ::open("/dev/null", O_RDWR);
    }
  }
}

}  // namespace qob
