#pragma once

#include "base/result.hpp"
#include "host/host.hpp"
#include "host/path.hpp"

namespace qob {

/// "<the system's text> (os error N)", with its kind and number. `code` is an errno or a Win32 error.
Error os_error(int code);

/// The same for the calling thread's last failed system call.
Error last_os_error();

/// For `map_error` in the calls on files and folders: the cause, then what was being done where, as in "Permission
/// denied (os error 13) while creating the folder /home/me/.vantrel", so that every message that carries it names the
/// place. The kind and the number stay. Nothing is added for a file without a path, such as a pipe. The text is made
/// only for a failure, and `action` and `place` must outlive the call.
inline auto doing(std::string_view action, const Path& place) {
  return [action, &place](const Error& cause) {
    return place.empty() ? cause : cause.reworded(fmt::format("{} while {} {}", cause.message, action, place));
  };
}
/// The same for a call on two places: "... while renaming /a to /b".
inline auto doing(std::string_view action, const Path& from, const Path& to) {
  return [action, &from, &to](const Error& cause) {
    return cause.reworded(fmt::format("{} while {} {} to {}", cause.message, action, from, to));
  };
}
auto doing(std::string_view action, const Path&& place) = delete;

/// Whether the cause may be that another program, often a virus scanner, has the file open. Only Windows minds that.
inline bool may_be_in_use(const Error& error) {
  constexpr int kAccessDenied = 5;
  constexpr int kSharingViolation = 32;
  constexpr int kLockViolation = 33;
  return on_windows() &&
         (error.os_code == kAccessDenied || error.os_code == kSharingViolation || error.os_code == kLockViolation);
}

}  // namespace qob
