#include "base/retry.hpp"
#include "host/calls_windows.hpp"
#include "host/file_lock.hpp"

namespace qob {
namespace {

constexpr std::chrono::milliseconds kPause{10};
constexpr int kMostDenials = 100;

}  // namespace

Result<FileLock> FileLock::acquire(const Path& file) {
  // The lock is a second file that only one can have open, and that the system deletes when its holder lets go.
  const auto open_alone = [&](int) {
    return win32::open_handle(file.text() + ".lock", GENERIC_WRITE, OPEN_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, 0);
  };
  // Access is denied for a moment during that deletion, but for good in a read-only folder.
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
