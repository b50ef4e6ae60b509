#include "base/retry.hpp"
#include "host/calls_windows.hpp"
#include "host/file_lock.hpp"

namespace qob {
namespace {

constexpr std::chrono::milliseconds kPause{10};
constexpr int kMostDenials = 100;

}  // namespace

Result<FileLock> FileLock::acquire(const Path& file) {
  const auto open_alone = [&](int) { return win32::open_lock_file(file); };
  // Access is denied for a moment while the lock file is deleted, but for good in a read-only folder.
  int denials = 0;
  const auto wait_for_holder = [&](int, const Error& error) {
    const bool held = error.os_code == ERROR_SHARING_VIOLATION || error.os_code == ERROR_DELETE_PENDING ||
                      (error.os_code == ERROR_ACCESS_DENIED && ++denials < kMostDenials);
    return held ? RetryDelay(kPause) : std::nullopt;
  };
  QOB_TRY(auto handle, retry(open_alone, wait_for_holder));
  return FileLock(std::move(handle));
}

}  // namespace qob
