/*
 * Removes the archives that an installation put into the download directory. What to delete is
 * worked out from the download URLs and from the archive's "dist" folder, not from what the
 * directory holds, so files of other origin are left alone.
 */
#include "install/tools/clean_up.hpp"

#include "host/claims/work_claim.hpp"
#include "host/files.hpp"
#include "net/download.hpp"

namespace qob {
namespace {

Result<void> remove_if_present(const Path& file) {
  return link_status(file) ? remove_file(file) : Result<void>();
}

/// An archive that another run has claimed is still in use there, and that run cleans up after itself.
Result<void> remove_unclaimed(const Path& archive) {
  // Does not wait: an empty claim means that another run holds the archive, which then counts as
  // success. The claim is held until the file is gone.
  QOB_TRY(const auto claim, WorkClaim::try_take(archive, ClaimKind::Download));
  return claim ? remove_if_present(archive) : Result<void>();
}

Result<void> remove_if_empty(const Path& directory) {
  const auto entries = list_directory(directory);
  // A directory that cannot be listed, is not empty or is a link is left alone without an error.
  return entries && entries->empty() && !is_link(directory) ? remove_empty_directory(directory) : Result<void>();
}

Result<void> remove_copies(const Path& originals, const Path& copies) {
  QOB_TRY(const auto entries, list_directory(originals));
  for (const auto& entry : entries) {
    const Path copy = copies / entry.name;
    if (entry.type != FileType::Directory) {
      QOB_CHECK(remove_unclaimed(copy));
    } else if (!is_link(copy)) {
      // The contents go first, since only then can the directory turn out empty. A link in its
      // place is not entered, or the deletion would reach files outside the download directory.
      QOB_CHECK(remove_copies(originals / entry.name, copy));
      QOB_CHECK(remove_if_empty(copy));
    }
  }
  return {};
}

}  // namespace

Result<void> clean_up_downloads(const Path& download_directory, const ToolDownloadMap& downloads,
                                const std::optional<Path>& offline_archive_directory) {
  for (const auto& [name, chosen] : downloads) {
    // No download can have had any other name.
    if (const auto archive = download_file_name(chosen.download.url); is_plain_name(archive)) {
      QOB_CHECK(remove_unclaimed(download_directory / archive));
    }
  }
  if (offline_archive_directory) {
    QOB_CHECK(remove_copies(*offline_archive_directory / "dist", download_directory));
  }
  return remove_if_empty(download_directory);
}

}  // namespace qob
