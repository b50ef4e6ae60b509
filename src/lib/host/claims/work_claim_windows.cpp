#include "host/calls_windows.hpp"
#include "host/claims/work_claim.hpp"

namespace qob {

Result<std::optional<WorkClaim>> WorkClaim::try_take(const Path& place) {
  auto handle = win32::open_lock_file_alone(place, false);
  if (!handle) {
    if (handle.error().os_code == ERROR_SHARING_VIOLATION) {
      return std::optional<WorkClaim>();
    }
    return fail(context("{}.lock", place)(handle.error()));
  }
  return std::optional(WorkClaim(place.text() + ".lock", std::move(*handle)));
}

void WorkClaim::let_go() {
  // The system deletes the file as the handle closes.
}

}  // namespace qob
