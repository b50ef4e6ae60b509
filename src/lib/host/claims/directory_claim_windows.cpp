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

Result<ClaimedDraft> create_claimed_draft(const Path& file, unsigned mode) {
  const Path draft = hidden_sibling(file);
  // Beside the draft, and before it: nobody can take a draft for abandoned before it is there.
  QOB_TRY(auto claim, win32::open_lock_file(draft));
  QOB_TRY(auto created, File::create_new(draft, mode));
  return ClaimedDraft{.path = draft, .file = std::move(created), .claim = std::move(claim)};
}

bool remove_abandoned_file(const Path& file) {
  if (!is_file(file) || is_link(file)) {
    return false;
  }
  const auto claim = win32::open_lock_file(file);
  return claim && remove_file(file);
}

}  // namespace qob
