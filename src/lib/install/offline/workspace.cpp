/*
 * Unpacks an offline archive into the caller's workspace and takes the list of versions from its
 * config.toml into the settings. The other values of that file are loaded and logged but go no
 * further.
 */
#include "install/offline/workspace.hpp"

#include "archive/decompress.hpp"
#include "base/log.hpp"
#include "host/files.hpp"
#include "settings/debug_form.hpp"

namespace qob {
namespace {

constexpr std::size_t kReadBufferSize = 65'536;

Result<void> unpack(const Path& archive, const Path& workspace) {
  log::debug("Using offline archive: {}", archive);
  if (!exists(archive)) {
    return fail("Local archive path does not exist: {}", archive);
  }
  QOB_CHECK(
      extract_zst_tar_archive(archive, workspace, kReadBufferSize).map_error(context("Failed to extract archive")));
  log::info("Successfully extracted archive to: {}", workspace);
  return {};
}

Result<std::optional<Strings>> read_version_list(const Path& config) {
  log::debug("Loading config from extracted archive: {}", config);
  // Starts from the defaults, not from the caller's settings, so the returned list comes from the
  // archive's file or the defaults and never from what the caller had chosen.
  Settings packed = Settings::defaults();
  QOB_CHECK(packed.load_from_file(config).map_error(context("Failed to load config from archive")));
  log::debug("Config loaded from archive: {}", debug_form(config));
  log::debug("Config: {}", debug_form(packed));
  log::debug("Using only version for now.");
  return packed.orvik_versions;
}

}  // namespace

Result<Settings> use_offline_archive(Settings settings, const Path& workspace) {
  if (!settings.use_local_archive) {
    return fail("No offline archive is set");
  }
  QOB_CHECK(unpack(*settings.use_local_archive, workspace));

  // A missing file is only a warning, but one that is there and cannot be loaded is an error. A
  // list that is absent after loading replaces the caller's as well.
  if (const Path config = workspace / "config.toml"; exists(config)) {
    QOB_TRY(settings.orvik_versions, read_version_list(config));
  } else {
    log::warn("Config file not found in archive: {}. Continuing with default config.", config);
  }
  return settings;
}

}  // namespace qob
