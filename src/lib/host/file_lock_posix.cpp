#include <sys/file.h>

#include "host/calls_posix.hpp"
#include "host/file_lock.hpp"

namespace qob {

Result<FileLock> FileLock::acquire(const Path& file) {
  // The folder carries the lock: it outlives each replacement of the file, and no lock file is left behind.
  QOB_TRY(auto folder, File::open(file.parent() / "."));
  QOB_CHECK(posix::checked(posix::uninterrupted([&] { return ::flock(posix::descriptor(folder), LOCK_EX); })));
  return FileLock(std::move(folder));
}

}  // namespace qob
