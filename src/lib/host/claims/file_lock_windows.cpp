/*
 * Locks `file` through a neighbour with `.lock` added to its name, which stays open as long as the
 * `FileLock` lives.
 */
#include "host/calls_windows.hpp"
#include "host/claims/file_lock.hpp"

namespace qob {

Result<FileLock> FileLock::acquire(const Path& file) {
  QOB_TRY(auto handle, win32::open_lock_file_alone(file.text() + ".lock", true));
  return FileLock(std::move(handle));
}

Result<std::optional<FileLock>> FileLock::try_acquire(const Path& file) {
  auto handle = win32::open_lock_file_alone(file.text() + ".lock", false);
  if (!handle) {
    // Another holder is an expected answer here, so it gives an empty optional and not an error.
    if (handle.error().os_code == ERROR_SHARING_VIOLATION) {
      return std::optional<FileLock>();
    }
    return fail(handle.error());
  }
  return std::optional(FileLock(std::move(*handle)));
}

}  // namespace qob
