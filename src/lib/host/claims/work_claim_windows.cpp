#include "host/calls_windows.hpp"
#include "host/claims/work_claim.hpp"
#include "host/files.hpp"

namespace qob {

Result<std::optional<WorkClaim>> WorkClaim::try_take_lock(const Path& lock) {
  auto handle = win32::open_lock_file_alone(lock, false);
  if (!handle) {
    if (handle.error().os_code == ERROR_SHARING_VIOLATION) {
      return std::optional<WorkClaim>();
    }
    return fail(handle.error());
  }
  return std::optional(WorkClaim(lock, std::move(*handle)));
}

bool WorkClaim::is_held(const Path& place, ClaimKind kind) {
  // The system deletes the file as its holder lets go, however that happens: a file there is held, and only its
  // attributes are read.
  return is_file(lock_file(place, kind));
}

void WorkClaim::take_away_if_abandoned(const Path&, ClaimKind) {
  // Nobody leaves one.
}

void WorkClaim::remove_lock_file(const Path&) {
  // The system deletes the file as the last handle to it closes, also when the process ends.
}

}  // namespace qob
