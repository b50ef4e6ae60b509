/*
 * Fetches the pinned Python archive and unpacks it into the tools folder, in two separate steps
 * that meet at the archive's path. The addresses, file name and digest all come from one pinned
 * entry, so the unpacking can find a file by name that an earlier step left there.
 */
#include "system/prerequisites/python_archive.hpp"

#include "archive/decompress.hpp"
#include "base/log.hpp"
#include "host/files.hpp"
#include "host/user_path.hpp"
#include "net/addresses.hpp"
#include "net/url.hpp"
#include "system/prerequisites/checked_download.hpp"

namespace qob {

Result<Path> download_python(const Path& tools_directory) {
  const auto pinned = addresses::python_archive();
  Result<Path> archive;
  // The addresses are tried in order until one succeeds, all against the same digest. When none
  // does, the caller gets the error of the last one, and the earlier ones are only in the debug
  // log.
  for (const auto& url : pinned.urls) {
    log::debug("Downloading Python from {}", hide_credentials(url));
    archive = download_checked({url, pinned.file_name, pinned.sha256}, tools_directory)
                  .map_error(context("Failed to download Python from {}", hide_credentials(url)));
    if (archive) {
      log::debug("Python downloaded to {}", *archive);
      break;
    }
    log::debug(archive.error().message);
  }
  return archive;
}

std::string pinned_python_archive() {
  return addresses::python_archive().file_name;
}

Result<Path> extract_python_archive(const Path& tools_directory, const std::optional<Path>& archive) {
  const Path file = archive.value_or(tools_directory / pinned_python_archive());
  log::debug("Extracting Python to {}", tools_directory);
  // A failure here leaves the archive in place; once unpacked it is deleted, even if python.exe is
  // then not found.
  QOB_CHECK(decompress_archive(file, tools_directory).map_error(context("Failed to extract Python archive")));
  (void)remove_file(file);

  QOB_TRY(Path directory, find_python_in_tools_dir(tools_directory));
  add_python_to_path(directory);
  log::debug("Python installed successfully at {}", directory);
  return directory;
}

}  // namespace qob
