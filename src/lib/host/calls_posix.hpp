#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>

#include "base/result.hpp"
#include "host/file.hpp"
#include "host/os_error.hpp"

// The conventions of POSIX calls, for the files that make them.
namespace qob::posix {

/// For a call that returns -1 and sets errno.
inline Result<void> checked(long returned) {
  return returned == -1 ? fail(last_os_error()) : Result<void>();
}

/// Makes the call again as long as a signal cuts it short.
template <class Call>
auto uninterrupted(Call call) {
  for (;;) {
    if (const auto returned = call(); returned != -1 || errno != EINTR) {
      return returned;
    }
  }
}

/// The path as a call takes it. One with a NUL inside names nothing, rather than what stands before the NUL.
inline const char* c_path(const Path& path) {
  return path.text().find('\0') == std::string::npos ? path.text().c_str() : "";
}

inline int descriptor(const File& file) {
  return static_cast<int>(file.native());
}

/// Fails with `not_a_regular_file` for anything but a plain file, a link as `lstat` shows it among them.
Result<void> check_regular(const struct stat& status);

/// The signals by which a user or the system asks a program to end.
inline constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
/// Shells report death by a signal as this plus its number.
inline constexpr int kSignalExitBase = 128;

inline bool is_ignored(int signal) {
  struct sigaction action {};
  return ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace qob::posix
