/*
 * Turns a Win32 error code into an `Error` with the system's text, a portable kind and the number
 * itself.
 */
#include <array>

#include "host/calls_windows.hpp"
#include "host/os_error.hpp"

namespace qob {
namespace {

ErrorKind kind_of(int code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ErrorKind::NotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return ErrorKind::AlreadyExists;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return ErrorKind::PermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ErrorKind::StorageFull;
    case ERROR_INVALID_PARAMETER: return ErrorKind::InvalidInput;
    default: return ErrorKind::Other;
  }
}

std::string system_text(int code) {
  std::array<wchar_t, 2048> text{};
  // Without IGNORE_INSERTS, a message with a placeholder such as %1 would look for arguments that
  // are not passed here.
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      text.data(), text.size(), nullptr);
  // The system's texts end in a line break, which would otherwise stand before "(os error N)".
  return length == 0 ? "Unknown error" : std::string(trim_end(win32::from_wide({text.data(), length})));
}

}  // namespace

Error os_error(int code) {
  return {fmt::format("{} (os error {})", system_text(code), code), kind_of(code), code};
}

Error last_os_error() {
  // The code is read before `system_text` runs, as FormatMessageW may set the last error itself.
  return os_error(static_cast<int>(GetLastError()));
}

}  // namespace qob
