#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "host/calls_posix.hpp"
#include "host/claims/work_claim.hpp"
#include "host/files.hpp"

namespace qob {
namespace {

/// For reading, which is all that a lock needs: one that a run as root left behind still serves the user's next.
Result<File> open_lock_file(const Path& lock) {
  const int opened = posix::uninterrupted(
      [&] { return ::open(posix::c_path(lock), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644); });
  QOB_CHECK(posix::checked(opened).map_error(context("{}", lock)));
  return File(opened);
}

/// A holder that let go took its file away, perhaps after this one was opened: only the file that bears the name
/// counts.
bool bears_the_name(const File& handle, const Path& lock) {
  struct stat held {};
  struct stat named {};
  return ::fstat(posix::descriptor(handle), &held) == 0 && ::lstat(posix::c_path(lock), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

Result<std::optional<WorkClaim>> WorkClaim::try_take_lock(const Path& lock) {
  while (true) {
    // Done, or not begun, when the clean-ups of an interrupt run: a lock that this takes is known to them.
    const UninterruptedStep step;
    QOB_TRY(auto handle, open_lock_file(lock));
    if (posix::uninterrupted([&] { return ::flock(posix::descriptor(handle), LOCK_EX | LOCK_NB); }) == -1) {
      if (errno == EWOULDBLOCK) {
        return std::optional<WorkClaim>();
      }
      return fail(context("{}", lock)(last_os_error()));
    }
    if (bears_the_name(handle, lock)) {
      return std::optional(WorkClaim(lock, std::move(handle)));
    }
  }
}

void WorkClaim::remove_lock_file(const Path& lock) {
  (void)remove_file(lock);
}

}  // namespace qob
