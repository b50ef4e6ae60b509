/*
 * Runs the loopback sockets on Winsock, which has to be started before the first socket is made.
 * Handles are kept as `intptr_t` and cast back for each call; INVALID_SOCKET becomes -1 there, the
 * same value as `kNone`, so neither is ever closed.
 */
#include <winsock2.h>

#include "host/calls_windows.hpp"
#include "host/loopback.hpp"

namespace qob {

using namespace win32;

Result<Socket> Socket::listen_on_loopback() {
  WSADATA library;
  // WSAStartup returns its error code itself, as WSAGetLastError cannot be relied on before the
  // library is loaded.
  if (const int code = WSAStartup(MAKEWORD(2, 2), &library)) {
    return fail(os_error(code));
  }
  // The timeouts set by `limit_waits` need an overlapped socket, and an accepted socket takes on
  // the listener's properties.
  const SOCKET handle =
      WSASocketW(AF_INET, SOCK_STREAM, 0, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  QOB_CHECK(checked(handle != INVALID_SOCKET));
  Socket listener(static_cast<std::intptr_t>(handle));
  sockaddr_in address = {.sin_family = AF_INET};
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  QOB_CHECK(checked(::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0));
  QOB_CHECK(checked(::listen(handle, 1) == 0));
  return listener;
}

Socket::~Socket() {
  // A socket that was moved from holds `kNone` and must not close the handle that its successor
  // owns.
  if (native_ != kNone) {
    closesocket(static_cast<SOCKET>(native_));
  }
}

Result<std::uint16_t> Socket::port() const {
  sockaddr_in address{};
  int size = sizeof address;
  QOB_CHECK(checked(::getsockname(static_cast<SOCKET>(native_), reinterpret_cast<sockaddr*>(&address), &size) == 0));
  return ntohs(address.sin_port);
}

Result<std::optional<Socket>> Socket::accept(std::chrono::milliseconds patience) const {
  WSAPOLLFD listener = {.fd = static_cast<SOCKET>(native_), .events = POLLRDNORM};
  const int ready = WSAPoll(&listener, 1, static_cast<int>(patience.count()));
  QOB_CHECK(checked(ready != SOCKET_ERROR));
  if (ready == 0) {
    return std::nullopt;
  }
  const SOCKET client = ::accept(listener.fd, nullptr, nullptr);
  QOB_CHECK(checked(client != INVALID_SOCKET));
  return Socket(static_cast<std::intptr_t>(client));
}

void Socket::limit_waits(std::chrono::seconds limit) const {
  // Winsock takes these limits as a DWORD of milliseconds, not as a timeval: 5 seconds become
  // 5000. Zero means no limit.
  const auto time = static_cast<DWORD>(std::chrono::milliseconds(limit).count());
  for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
    ::setsockopt(static_cast<SOCKET>(native_), SOL_SOCKET, option, reinterpret_cast<const char*>(&time), sizeof time);
  }
}

}  // namespace qob
