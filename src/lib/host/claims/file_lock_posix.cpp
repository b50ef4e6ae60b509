#include <sys/file.h>

#include "host/calls_posix.hpp"
#include "host/claims/file_lock.hpp"

namespace qob {

namespace {

/// The folder carries the lock: it outlives each replacement of the file, and no lock file is left behind.
Result<File> open_folder_of(const Path& file) {
  return File::open(file.parent() / ".");
}

}  // namespace

Result<FileLock> FileLock::acquire(const Path& file) {
  QOB_TRY(auto folder, open_folder_of(file));
  QOB_CHECK(posix::checked(posix::uninterrupted([&] { return ::flock(posix::descriptor(folder), LOCK_EX); })));
  return FileLock(std::move(folder));
}

Result<std::optional<FileLock>> FileLock::try_acquire(const Path& file) {
  QOB_TRY(auto folder, open_folder_of(file));
  if (posix::uninterrupted([&] { return ::flock(posix::descriptor(folder), LOCK_EX | LOCK_NB); }) == -1) {
    if (errno == EWOULDBLOCK) {
      return std::optional<FileLock>();
    }
    return fail(last_os_error());
  }
  return std::optional(FileLock(std::move(folder)));
}

}  // namespace qob
