/*
 * Opens a listening TCP socket on the loopback address, waits a limited time for a client, and
 * hands each new descriptor to a `Socket`, whose destructor closes it. A caller listens first,
 * since `port` can only report the number once the bind has picked one, and then accepts.
 */
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/calls_posix.hpp"
#include "host/loopback.hpp"

namespace qob {

using namespace posix;

Result<Socket> Socket::listen_on_loopback() {
  const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  QOB_CHECK(checked(handle));
  // Owns the descriptor from here on, so that a failed bind or listen closes it on return.
  Socket listener(handle);
  // The port is left at zero, which asks the system for a free one.
  const sockaddr_in address = {.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  QOB_CHECK(checked(::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address)));
  QOB_CHECK(checked(::listen(handle, 1)));
  return listener;
}

Socket::~Socket() {
  if (native_ != kNone) {
    ::close(static_cast<int>(native_));
  }
}

Result<std::uint16_t> Socket::port() const {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  QOB_CHECK(checked(::getsockname(static_cast<int>(native_), reinterpret_cast<sockaddr*>(&address), &size)));
  return ntohs(address.sin_port);
}

Result<std::optional<Socket>> Socket::accept(std::chrono::milliseconds patience) const {
  pollfd listener = {.fd = static_cast<int>(native_), .events = POLLIN};
  const int ready = uninterrupted([&] { return ::poll(&listener, 1, static_cast<int>(patience.count())); });
  QOB_CHECK(checked(ready));
  // Poll gives 0 only when the time ran out; its failure, -1, has already been returned.
  if (ready == 0) {
    return std::nullopt;
  }
  const int client = uninterrupted([&] { return ::accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC); });
  QOB_CHECK(checked(client));
  return Socket(client);
}

void Socket::limit_waits(std::chrono::seconds limit) const {
  const timeval time = {.tv_sec = limit.count()};
  for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
    ::setsockopt(static_cast<int>(native_), SOL_SOCKET, option, &time, sizeof time);
  }
}

}  // namespace qob
