#include "system/prerequisites/checked_download.hpp"

#include "host/files.hpp"
#include "net/download.hpp"

namespace qob {

Result<Path> download_checked(const ArchiveSource& source, const Path& directory) {
  QOB_TRY(const auto file, download_file({.url = source.url, .directory = directory, .file_name = source.file_name}));
  if (!source.sha256.empty() && !equals_ignoring_case(file.sha256, source.sha256)) {
    (void)remove_file(file.path);
    return fail("SHA-256 mismatch: expected {}, got {}", source.sha256, file.sha256);
  }
  return file.path;
}

}  // namespace qob
