#include "host/calls_windows.hpp"
#include "host/claims/directory_claim.hpp"
#include "host/files.hpp"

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

Result<ClaimedFile> create_claimed_file(const Path& file, unsigned mode) {
  QOB_TRY(auto claim, win32::open_lock_file(file));
  QOB_TRY(auto created, File::create_new(file, mode));
  return ClaimedFile{.file = std::move(created), .claim = std::move(claim)};
}

bool is_abandoned_file(const Path& file) {
  return is_file(file) && !is_link(file) && win32::open_lock_file(file);
}

}  // namespace qob
