#include "base/retry.hpp"
#include "host/calls_windows.hpp"
#include "host/claims/file_lock.hpp"

namespace qob {
namespace {

constexpr std::chrono::milliseconds kPause{10};
constexpr int kMostDenials = 100;

/// Waits on while the lock file is being deleted, and also while it is held unless `wait_for_holder` is false.
Result<File> open_alone(const Path& file, bool wait_for_holder) {
  // Access is denied for a moment while the lock file is deleted, but for good in a read-only folder.
  int denials = 0;
  const auto wait = [&](int, const Error& error) {
    const bool held = (wait_for_holder && error.os_code == ERROR_SHARING_VIOLATION) ||
                      error.os_code == ERROR_DELETE_PENDING ||
                      (error.os_code == ERROR_ACCESS_DENIED && ++denials < kMostDenials);
    return held ? RetryDelay(kPause) : std::nullopt;
  };
  return retry([&](int) { return win32::open_lock_file(file); }, wait);
}

}  // namespace

Result<FileLock> FileLock::acquire(const Path& file) {
  QOB_TRY(auto handle, open_alone(file, true));
  return FileLock(std::move(handle));
}

Result<std::optional<FileLock>> FileLock::try_acquire(const Path& file) {
  auto handle = open_alone(file, false);
  if (!handle) {
    if (handle.error().os_code == ERROR_SHARING_VIOLATION) {
      return std::optional<FileLock>();
    }
    return fail(handle.error());
  }
  return std::optional(FileLock(std::move(*handle)));
}

}  // namespace qob
