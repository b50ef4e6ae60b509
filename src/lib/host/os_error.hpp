#pragma once

#include "base/result.hpp"

namespace qob {

/// "<the system's text> (os error N)", with its kind and number. `code` is an errno or a Win32 error.
Error os_error(int code);

/// The same for the calling thread's last failed system call.
Error last_os_error();

}  // namespace qob
