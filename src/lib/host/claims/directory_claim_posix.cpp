#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

/// A draft is there a moment before it is claimed. A sweep that holds it in that moment takes it away, and the draft is
/// made again, a few times at most.
constexpr int kMostDrafts = 10;

bool is_same_file(const File& file, const Path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(posix::descriptor(file), &opened) == 0 && ::lstat(posix::c_path(path), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

/// Whether the draft at `path` is now claimed through `claim`, or a sweep holds it or took it away. On a file system
/// without such locks neither can be had, and a sweep never takes a draft there.
bool claim_draft(const File& claim, const Path& path) {
  auto lock = whole_lock(F_RDLCK);
  const bool locked = ::fcntl(posix::descriptor(claim), F_OFD_SETLK, &lock) == 0;
  if (!locked && (errno == EAGAIN || errno == EACCES)) {
    return false;
  }
  return is_same_file(claim, path);
}

}  // namespace

Result<ClaimedDraft> create_claimed_draft(const Path& file, unsigned mode) {
  for (int made = 1;; ++made) {
    const Path draft = hidden_sibling(file);
    QOB_TRY(auto created, File::create_new(draft, mode));
    auto claim = File::open(draft);
    if (claim && claim_draft(*claim, draft)) {
      return ClaimedDraft{.path = draft, .file = std::move(created), .claim = std::move(*claim)};
    }
    (void)remove_file(draft);  // Unless the sweep was quicker.
    if (made == kMostDrafts) {
      return fail(doing("claiming", draft)(Error{"other runs took each draft away", ErrorKind::Other}));
    }
  }
}

bool remove_abandoned_file(const Path& file) {
  // Nothing but a file is opened, as a device may act on being opened.
  struct stat named {};
  if (::lstat(posix::c_path(file), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) {
    return false;
  }
  // Opened for writing, it takes a lock that excludes every claim.
  const File opened(::open(posix::c_path(file), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  auto lock = whole_lock(F_WRLCK);
  return is_same_file(opened, file) && ::fcntl(posix::descriptor(opened), F_OFD_SETLK, &lock) == 0 && remove_file(file);
}

Result<File> create_claimed_directory(const Path& directory, unsigned mode) {
  const Path draft = directory.text() + std::string(kDirectoryDraftSuffix);
  for (int made = 1;; ++made) {
    QOB_CHECK(create_directory(draft, mode));
    auto claim = claim_and_rename(draft, directory);
    if (claim) {
      return claim;
    }
    // A sweep took the draft for one that a killed run left, in the moment before it was claimed.
    if (claim.error().kind != ErrorKind::NotFound || exists(draft) || made == kMostDrafts) {
      (void)remove_empty_directory(draft);
      return claim;
    }
  }
}

bool is_abandoned_directory(const Path& directory) {
  const File opened(::open(posix::c_path(directory), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  auto lock = whole_lock(F_WRLCK);
  return ::fstat(posix::descriptor(opened), &status) == 0 && status.st_uid == ::geteuid() &&
         ::fcntl(posix::descriptor(opened), F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
}

}  // namespace qob
