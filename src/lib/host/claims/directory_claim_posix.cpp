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

/// Whether it is of `type`, this user's, and has no claim on it. A link is never followed.
bool is_abandoned(const Path& path, int flags, mode_t type) {
  const File opened(::open(posix::c_path(path), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | flags));
  struct stat status {};
  auto lock = whole_lock(F_WRLCK);
  return ::fstat(posix::descriptor(opened), &status) == 0 && (status.st_mode & S_IFMT) == type &&
         status.st_uid == ::geteuid() && ::fcntl(posix::descriptor(opened), F_OFD_GETLK, &lock) == 0 &&
         lock.l_type == F_UNLCK;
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

Result<ClaimedFile> create_claimed_file(const Path& file, unsigned mode) {
  const Path draft = file.text() + ".new";
  QOB_TRY(auto created, File::create_new(draft, mode));
  auto claim = claim_and_rename(draft, file);
  if (!claim) {
    (void)remove_file(draft);
    return fail(claim.error());
  }
  return ClaimedFile{.file = std::move(created), .claim = std::move(*claim)};
}

bool is_abandoned_directory(const Path& directory) {
  return is_abandoned(directory, O_DIRECTORY, S_IFDIR);
}

bool is_abandoned_file(const Path& file) {
  // Without blocking on a pipe that somebody named so.
  return is_abandoned(file, O_NONBLOCK, S_IFREG);
}

}  // namespace qob
