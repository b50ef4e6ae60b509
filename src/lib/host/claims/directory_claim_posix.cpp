#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/calls_posix.hpp"
#include "host/claims/directory_claim.hpp"
#include "host/files.hpp"

namespace qob {
namespace {

/// A record lock, because `FileLock` has taken flock on directories for its own purpose.
struct flock whole_lock(short type) {
  struct flock lock {};
  lock.l_type = type;
  return lock;
}

Result<File> claim_and_rename(const Path& draft, const Path& directory) {
  QOB_TRY(auto claim, File::open(draft));
  auto lock = whole_lock(F_RDLCK);
  // Where this fails, so does the question about it, and the directory never counts as abandoned.
  ::fcntl(posix::descriptor(claim), F_OFD_SETLK, &lock);
  QOB_CHECK(rename_path(draft, directory));
  return claim;
}

}  // namespace

Result<File> create_claimed_directory(const Path& directory, unsigned mode) {
  const Path draft = directory.text() + ".new";
  QOB_CHECK(create_directory(draft, mode));
  auto claim = claim_and_rename(draft, directory);
  if (!claim) {
    (void)remove_empty_directory(draft);
  }
  return claim;
}

bool is_abandoned_directory(const Path& directory) {
  const File opened(::open(posix::c_path(directory), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  auto lock = whole_lock(F_WRLCK);
  return ::fstat(posix::descriptor(opened), &status) == 0 && status.st_uid == ::geteuid() &&
         ::fcntl(posix::descriptor(opened), F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
}

}  // namespace qob
