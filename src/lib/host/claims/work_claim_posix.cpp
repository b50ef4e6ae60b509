#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "host/calls_posix.hpp"
#include "host/claims/lock_file.hpp"
#include "host/claims/work_claim.hpp"
#include "host/files.hpp"

namespace qob {
namespace {

using namespace posix;

/// Another run that only looks at a claim holds its lock for a moment.
constexpr std::chrono::milliseconds kLookPause{2};

constexpr int kOpenForLock = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

NotALockFile found_in(mode_t mode) {
  if (S_ISDIR(mode)) {
    return NotALockFile::Directory;
  }
  if (S_ISLNK(mode)) {
    return NotALockFile::Link;
  }
  if (S_ISFIFO(mode)) {
    return NotALockFile::Pipe;
  }
  return S_ISSOCK(mode) ? NotALockFile::Socket : NotALockFile::Device;
}

bool is_same_file(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// The lock file, for reading, which is all that a lock needs: one that a run as root left behind still serves the
/// user's next. What bears the name is looked at through a handle that opens nothing, and only a plain file is opened
/// then, by its name again, without following a link nor waiting for a pipe's writer: it is kept only where it is the
/// one looked at, and what took the name in between is let go and looked at in turn. A device could come there only
/// from one who may make devices. So no lock needs `/proc`, which a chroot or a container may lack. A missing file
/// is made unless `create` is false, and is none then.
Result<std::optional<File>> open_lock_file(const Path& lock, bool create) {
  const auto failed = [&] { return Result<std::optional<File>>(fail(context("{}", lock)(last_os_error()))); };
  while (true) {
    const int seen = uninterrupted([&] { return ::open(c_path(lock), O_PATH | O_NOFOLLOW | O_CLOEXEC); });
    if (seen == -1 && errno == ENOENT && create) {
      // Made here, it is a plain file; a run that was quicker made one too.
      const int made = uninterrupted([&] { return ::open(c_path(lock), kOpenForLock | O_CREAT | O_EXCL, 0644); });
      if (made != -1 || errno != EEXIST) {
        return made == -1 ? failed() : std::optional(File(made, lock));
      }
      continue;
    }
    if (seen == -1) {
      return errno == ENOENT ? Result<std::optional<File>>() : failed();
    }
    const File looked_at(seen);
    struct stat status {};
    if (::fstat(seen, &status) != 0) {
      return failed();
    }
    if (!S_ISREG(status.st_mode)) {
      return fail(not_a_lock_file(lock, found_in(status.st_mode)));
    }
    const int opened = uninterrupted([&] { return ::open(c_path(lock), kOpenForLock | O_NOFOLLOW); });
    if (opened == -1 && errno != ENOENT && errno != ELOOP) {
      return failed();
    }
    // Gone, or replaced, since the look: what bears the name now is looked at again.
    File handle(opened, lock);
    struct stat reopened {};
    if (opened != -1 && ::fstat(opened, &reopened) == 0 && is_same_file(status, reopened)) {
      return std::optional(std::move(handle));
    }
  }
}

/// A holder that let go took its file away, perhaps after this one was opened: only the file that bears the name
/// counts.
bool bears_the_name(const File& handle, const Path& lock) {
  struct stat held {};
  struct stat named {};
  return ::fstat(descriptor(handle), &held) == 0 && ::lstat(c_path(lock), &named) == 0 && is_same_file(held, named);
}

/// Beside the claim's lock, record locks of one byte mark the file: a holder's, and one of each run that only looks
/// at the claim, held for the whole of its look. A taker that finds the claim's lock held knows by them whether a run
/// holds the claim or only looks, and tries again a moment later then. Where neither is there, the holder is about to
/// mark the file, or cannot, or a look has just ended: after a few tries, the claim counts as held.
enum class Mark : off_t { Looking = 0, Holding = 1 };

constexpr int kMostUnmarkedTries = 50;

/// A look ends of itself within microseconds, or a little later on a busy machine; one that has not after this is
/// stopped, or is not qob's at all, as anybody who can read the file can lock it, and counts as held then, so that a
/// claim waits for it under its stop and says so rather than trying again for as long as it stays.
constexpr std::chrono::milliseconds kLongestLook{500};

struct flock byte_of(Mark mark, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_start = static_cast<off_t>(mark);
  lock.l_len = 1;
  return lock;
}

bool put_mark(const File& handle, Mark mark) {
  auto byte = byte_of(mark, F_RDLCK);
  return ::fcntl(descriptor(handle), F_OFD_SETLK, &byte) == 0;
}

bool marked_by_another(const File& handle, Mark mark) {
  auto byte = byte_of(mark, F_WRLCK);
  return ::fcntl(descriptor(handle), F_OFD_GETLK, &byte) == 0 && byte.l_type != F_UNLCK;
}

enum class Lock { Had, Held, Looked, Unmarked };

Result<Lock> try_lock(const File& handle, const Path& lock) {
  if (uninterrupted([&] { return ::flock(descriptor(handle), LOCK_EX | LOCK_NB); }) == 0) {
    return Lock::Had;
  }
  if (errno != EWOULDBLOCK) {
    return fail(context("{}", lock)(last_os_error()));
  }
  if (marked_by_another(handle, Mark::Holding)) {
    return Lock::Held;
  }
  return marked_by_another(handle, Mark::Looking) ? Lock::Looked : Lock::Unmarked;
}

/// Counts the tries that found the lock held without the holder's mark, and takes the lock for held after a few
/// that found it unmarked, or once a look has been there for longer than a look lasts.
struct Tries {
  int unmarked = 0;
  std::optional<std::chrono::steady_clock::time_point> first_look;

  Lock settle(Lock state) {
    if (state == Lock::Unmarked && ++unmarked == kMostUnmarkedTries) {
      return Lock::Held;
    }
    if (state == Lock::Looked) {
      const auto now = std::chrono::steady_clock::now();
      if (now - first_look.value_or(now) >= kLongestLook) {
        return Lock::Held;
      }
      first_look = first_look.value_or(now);
    }
    return state;
  }
};

/// The lock's state to one that looks, which lets go of the lock before its mark, so that no taker finds the lock
/// held and the file unmarked for a moment. None where nothing is there, or nothing that a claim takes; and where the
/// file cannot be marked, unless `unmarked` allows the look without the mark.
std::optional<Lock> look_at(const Path& lock, bool unmarked, const std::function<void(const File&)>& while_had) {
  for (Tries tries;;) {
    auto handle = open_lock_file(lock, false);
    if (!handle || !*handle || (!put_mark(**handle, Mark::Looking) && !unmarked)) {
      return std::nullopt;
    }
    const auto state = try_lock(**handle, lock).map([&](Lock found) { return tries.settle(found); });
    if (!state) {
      return std::nullopt;
    }
    if (*state == Lock::Had) {
      while_had(**handle);
      ::flock(descriptor(**handle), LOCK_UN);
    }
    if (*state == Lock::Had || *state == Lock::Held) {
      return *state;
    }
    handle = std::nullopt;
    std::this_thread::sleep_for(kLookPause);
  }
}

}  // namespace

Result<std::optional<WorkClaim>> WorkClaim::try_take_lock(const Path& lock) {
  for (Tries tries;;) {
    {
      // Done, or not begun, when the clean-ups of an interrupt run: a lock that this takes is known to them.
      const UninterruptedStep step;
      QOB_TRY(auto handle, open_lock_file(lock, true));
      QOB_TRY(const Lock found, try_lock(*handle, lock));
      const Lock state = tries.settle(found);
      if (state == Lock::Held) {
        return std::optional<WorkClaim>();
      }
      if (state == Lock::Had) {
        if (!bears_the_name(*handle, lock)) {
          continue;
        }
        (void)put_mark(*handle, Mark::Holding);
        return std::optional(WorkClaim(lock, std::move(*handle)));
      }
    }
    // Another run only looks at the claim, or takes away the file that a killed holder left, or is about to mark it as
    // its own: the answer comes in a moment.
    std::this_thread::sleep_for(kLookPause);
  }
}

bool WorkClaim::is_held(const Path& place, ClaimKind kind) {
  const Path lock = lock_file(place, kind);
  return look_at(lock, true, [](const File&) {}) == Lock::Held;
}

void WorkClaim::take_away_if_abandoned(const Path& place, ClaimKind kind) {
  const Path lock = lock_file(place, kind);
  (void)look_at(lock, false, [&](const File& handle) {
    if (bears_the_name(handle, lock)) {
      remove_lock_file(lock);
    }
  });
}

void WorkClaim::remove_lock_file(const Path& lock) {
  (void)remove_file(lock);
}

}  // namespace qob
