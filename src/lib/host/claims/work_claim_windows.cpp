#include "host/calls_windows.hpp"
#include "host/claims/work_claim.hpp"

namespace qob {

Result<std::optional<WorkClaim>> WorkClaim::try_take_lock(const Path& lock) {
  auto handle = win32::open_lock_file_alone(lock, false);
  if (!handle) {
    if (handle.error().os_code == ERROR_SHARING_VIOLATION) {
      return std::optional<WorkClaim>();
    }
    return fail(context("{}", lock)(handle.error()));
  }
  return std::optional(WorkClaim(lock, std::move(*handle)));
}

void WorkClaim::remove_lock_file(const Path&) {
  // The system deletes the file as the last handle to it closes, also when the process ends.
}

}  // namespace qob
