#pragma once

#include "base/result.hpp"
#include "host/host.hpp"

namespace qob {

/// "<the system's text> (os error N)", with its kind and number. `code` is an errno or a Win32 error.
Error os_error(int code);

/// The same for the calling thread's last failed system call.
Error last_os_error();

/// Whether the cause may be that another program, often a virus scanner, has the file open. Only Windows minds that.
inline bool may_be_in_use(const Error& error) {
  constexpr int kAccessDenied = 5;
  constexpr int kSharingViolation = 32;
  constexpr int kLockViolation = 33;
  return on_windows() &&
         (error.os_code == kAccessDenied || error.os_code == kSharingViolation || error.os_code == kLockViolation);
}

}  // namespace qob
