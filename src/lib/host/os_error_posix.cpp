/*
 * Turns an errno into an `Error` with the system's text, a portable kind and the number itself.
 */
#include <cerrno>
#include <system_error>

#include "host/os_error.hpp"

namespace qob {
namespace {

ErrorKind kind_of(int code) {
  switch (code) {
    case ENOENT: return ErrorKind::NotFound;
    case EEXIST: return ErrorKind::AlreadyExists;
    case EACCES:
    case EPERM: return ErrorKind::PermissionDenied;
    case ENOSPC:
    case EDQUOT: return ErrorKind::StorageFull;
    case EINVAL: return ErrorKind::InvalidInput;
    default: return ErrorKind::Other;
  }
}

}  // namespace

Error os_error(int code) {
  return {fmt::format("{} (os error {})", std::generic_category().message(code), code), kind_of(code), code};
}

Error last_os_error() {
  // A later call may overwrite errno, so this has to come straight after the failed one.
  return os_error(errno);
}

}  // namespace qob
