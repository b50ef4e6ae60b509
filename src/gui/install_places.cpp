/*
 * Examines and builds paths for an installation: whether a folder is free, where archives are
 * cached, and how a path reads on another drive.
 */
#include "gui/install_places.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"

namespace qob::gui {

bool is_path_empty_or_nonexistent(const Path& folder, const Strings& versions) {
  log::info("Checking if path is empty or non-existent: {} with versions: {}", folder, debug_list(versions));
  const auto status = file_status(folder);
  if (!status) {
    // An empty path counts as non-existent. Any failure but NotFound counts as occupied.
    return folder.empty() || status.error().kind == ErrorKind::NotFound;
  }
  if (status->type != FileType::Directory) {
    return false;
  }
  // Listed only to prove that the folder can be read; the entries themselves are not used.
  if (const auto entries = list_directory(folder); !entries) {
    log::error("Failed to read directory {}: {}", folder, entries.error());
    return false;
  }
  // Other content does not matter: a folder with only "notes" in it is free for "v1", one that
  // holds "v1" is not.
  return std::ranges::none_of(versions, [&](const std::string& version) { return exists(folder / version); });
}

Result<Path> get_offline_archives_cache_dir() {
  const auto logs = get_log_directory();
  if (!logs) {
    return fail("Could not determine local data directory");
  }
  auto cache = logs->parent() / "offline_archives";
  if (!is_valid_utf8(cache.text())) {
    return fail("Cache directory path is not valid UTF-8");
  }
  QOB_CHECK(ensure_path(cache));
  return cache;
}

std::string normalize_drive_letter(std::string_view path, std::string_view drive) {
  const auto name = trim_end(trim(drive), ":");
  if (name.empty() || path.size() < 2 || path[1] != ':') {
    return std::string(path);
  }
  // For the path "c:\work" and the drive "d:", name is "d" and the result "D:\work".
  return to_upper(name.substr(0, 1)).append(path.substr(1));
}

}  // namespace qob::gui
