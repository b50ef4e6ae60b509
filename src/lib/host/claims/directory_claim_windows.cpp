#include "host/calls_windows.hpp"
#include "host/claims/directory_claim.hpp"

namespace qob {

Result<File> create_claimed_directory(const Path& directory, unsigned mode) {
  // Beside the directory, which could not be moved with an open file in it.
  QOB_TRY(auto claim, win32::open_lock_file(directory));
  QOB_CHECK(create_directory(directory, mode));
  return claim;
}

bool is_abandoned_directory(const Path& directory) {
  return is_directory(directory) && !is_link(directory) && win32::open_lock_file(directory);
}

}  // namespace qob
