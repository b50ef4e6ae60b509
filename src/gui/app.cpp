#include "gui/app.hpp"

#include <chrono>

#include "base/log.hpp"
#include "gui/install_session.hpp"
#include "host/files.hpp"
#include "registry/install_entries.hpp"
#include "telemetry/client.hpp"

namespace qob::gui {
namespace {

constexpr std::chrono::milliseconds kFlushAtExit{500};

void prepare_installations_file(const Settings& settings) {
  if (const auto ensured = ensure_installations_file(settings)) {
    log::debug("QEV-ORVIK JSON initialized at configured path.");
  } else {
    log::warn("Failed to initialize QEV-ORVIK JSON: {}. IDE integration may not work correctly.", ensured.error());
  }
}

void store_opt_out(AppSettingsStore& store) {
  store.set(kUsageStatistics, false);
  if (const auto saved = store.save(); !saved) {
    log::error("Failed to save usage_statistics setting: {}", saved.error());
  }
}

/// Whether the store has where to keep its values.
bool prepare_settings_folder(const AppSettingsStore& store, const Path& file) {
  if (!store.is_saved_to_file()) {
    log::info("The app settings hold for this run only: {} lies in another user's home", file);
    return true;
  }
  const auto created = create_directories(file.parent());
  if (!created) {
    log::error("Failed to create config directory: {}", created.error());
  }
  return bool(created);
}

}  // namespace

Result<void> setup_app(App& app, bool do_not_track) {
  prepare_installations_file(app.state.clone_settings());
  QOB_TRY(const auto file, app_settings_path());
  const bool opened = app.app_settings.open(file);
  // A damaged file is kept until the user changes a preference.
  if (prepare_settings_folder(app.app_settings, file) && do_not_track && opened) {
    store_opt_out(app.app_settings);
  }
  return {};
}

void close_app(App& app) {
  abandon_install_session(app);
  flush_telemetry(kFlushAtExit);
}

}  // namespace qob::gui
