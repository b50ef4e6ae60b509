/*
 * Reads and writes the installations file and guards it with a lock against other writers. A
 * change runs through `change_installations_file`, which takes the lock, reads the whole file,
 * lets the caller alter the copy in memory and writes everything back. Reading by itself takes no
 * lock, and neither does `to_file`, whose caller has to hold it where others may write.
 */
#include "registry/installations_file.hpp"

#include <algorithm>

#include "base/encodings.hpp"
#include "base/json.hpp"
#include "base/log.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"

namespace qob {
namespace {

constexpr std::string_view kFormatVersion = "3.0";

// A bare file name has no parent, and then there is no folder to make.
Result<void> ensure_folder_of(const Path& file) {
  return file.parent().empty() ? Result<void>() : ensure_path(file.parent());
}

// A path that is already set is replaced as well: the file names the executable that wrote it
// last. The old path stays only when the current one cannot be found.
void refresh_qob_path(OrvikConfig& config) {
  if (config.qob_path) {
    log::debug("qob_path already set to {}", *config.qob_path);
  }
  if (const auto executable = current_executable()) {
    config.qob_path = executable->text();
  } else if (config.qob_path) {
    log::debug("Failed to get current executable path");
  }
}

// Alters the caller's config too, which afterwards holds the path and version that were written,
// whatever version was read.
Result<void> write_config(OrvikConfig& config, const Path& file) {
  refresh_qob_path(config);
  config.version = kFormatVersion;
  const Json json = {{"gitPath", config.git_path},
                     {"orvikInstalled", config.orvik_installed},
                     {"orvikSelectedId", config.orvik_selected_id},
                     {"qobPath", config.qob_path},
                     {"version", config.version}};
  return replace_file(file, to_pretty_json(json))
      .map_error(context("writing to file {} failed", kInstallationsFileName));
}

}  // namespace

JsonRead read_json(const JsonNode& node, OrvikConfig& config) {
  return JsonRecord("OrvikConfig")
      .required("gitPath", config.git_path)
      .required("orvikInstalled", config.orvik_installed)
      .required("orvikSelectedId", config.orvik_selected_id)
      .optional("qobPath", config.qob_path)
      .optional("version", config.version)
      .read(node);
}

Result<OrvikConfig> OrvikConfig::from_file(const Path& file) {
  QOB_TRY(const auto text, read_text_file(file));
  // Some editors put the mark in front, which the reader would only call an unexpected character.
  const auto* marked =
      without_byte_order_mark(text).size() < text.size() ? ", which begins with a byte-order mark" : "";
  // The text is parsed with its mark still in front; the comparison of sizes above only words the
  // error.
  return read_json_text<OrvikConfig>(text).map_error(context("Failed to parse {}{}", file, marked));
}

Result<void> OrvikConfig::to_file(const Path& file) {
  QOB_CHECK(ensure_folder_of(file));
  log::debug("Creating new ide config file");
  return write_config(*this, file);
}

Path installations_file_of(const Settings& settings) {
  return Path(settings.qev_orvik_json_path.value_or("")) / kInstallationsFileName;
}

Path get_default_config_path() {
  return installations_file_of(Settings::defaults());
}

Result<FileLock> lock_installations_file(const Path& file) {
  QOB_CHECK(ensure_folder_of(file));
  return FileLock::acquire(file);
}

Result<void> check_installations_file_lock(const Path& file) {
  // A folder that is not there holds nothing in the lock's place, and a run that fails should not leave it behind.
  if (!is_directory(file.parent())) {
    return {};
  }
  // Let go again on return, so this only tries the lock and reserves nothing for later.
  QOB_TRY(const auto lock, FileLock::acquire(file));
  return {};
}

Result<void> change_installations_file(const Path& file, const InstallationsChange& change) {
  // Locking creates the folder, which a failed command should not leave behind.
  QOB_CHECK(file_status(file));
  QOB_TRY(const auto lock, lock_installations_file(file));
  // Read only under the lock: if two runs both read two entries and each added one, the later
  // write would leave three instead of four.
  QOB_TRY(auto config, OrvikConfig::from_file(file));
  QOB_CHECK(change(config));
  return config.to_file(file);
}

}  // namespace qob
