/*
 * Names the constraints file for a checkout and puts it in place, either by download or out of an
 * offline archive. The name is worked out first, and both ways then use the last part of that path
 * to tell which file to fetch. A failed download only costs the constraints, while a failed copy
 * is an error for the caller.
 */
#include "system/python/constraints.hpp"

#include <ctime>

#include "base/log.hpp"
#include "catalogue/checkout.hpp"
#include "catalogue/version_text.hpp"
#include "host/files.hpp"
#include "host/temporary.hpp"
#include "net/addresses.hpp"
#include "net/download.hpp"
#include "net/http.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

constexpr std::int64_t kFreshSeconds = 86'400;

// Judged by the time of last modification: 23 hours old is fresh, exactly 24 hours is not, and a
// file that is not there never is.
bool is_fresh(const Path& file) {
  const auto status = file_status(file);
  return status && std::time(nullptr) - status->modified.seconds < kFreshSeconds;
}

Result<void> download_to(const Path& file) {
  // A part of the file must never get its name: it would pass for fresh for a day.
  QOB_TRY(const auto staging, TemporaryDirectory::beside(file));
  const std::string url = addresses::constraints_file(file.name());
  log::info("Downloading constraints file from {}", hide_credentials(url));
  const auto downloaded = download_file({.url = url, .directory = staging.path(), .max_size = kMaxTextSize});
  if (!downloaded) {
    log::error("Failed to download constraints file: {}", downloaded.error());
    return fail(downloaded.error());
  }
  // The staging folder lies beside the target, so this is a rename within one folder tree and the
  // file appears under its name only when complete.
  QOB_CHECK(rename_path(downloaded->path, file));
  log::info("Downloaded constraints file to {}", file);
  return {};
}

}  // namespace

std::string constraints_file_name(const Path& checkout, const std::string& version) {
  const auto own = read_orvik_version(checkout);
  if (!own) {
    log::warn("Failed to parse CMake version: {}", own.error());
  }
  // A checkout that reads as 5.3 gives the tag "v5.3", whatever `version` says.
  const std::string tag = own ? fmt::format("v{}.{}", own->major, own->minor) : version;
  return fmt::format("qevorvik.constraints.{}.txt", split_version(tag));
}

// After a failed download an older copy may still lie at `file`, but it is not offered: the caller
// goes on with no constraints.
std::optional<Path> download_constraints(const Path& file) {
  if (is_fresh(file)) {
    log::info("Skipping the download of {} because it was downloaded recently.", file);
  } else if (const auto downloaded = download_to(file); !downloaded) {
    log::warn("Failed to download constraints file: {}", downloaded.error());
    return std::nullopt;
  }
  log::debug("Using constraints file: {}", file);
  return file;
}

Result<Path> copy_constraints(const Path& archive_directory, const Path& file) {
  const Path source = archive_directory / file.name();
  QOB_CHECK(copy_file(source, file).map_error(context("Failed to copy constraints file: {} error", source)));
  return file;
}

}  // namespace qob
