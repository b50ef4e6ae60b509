#include "gui/commands/installation/repair/repair.hpp"

#include <algorithm>

#include "base/json.hpp"
#include "base/log.hpp"
#include "base/logged.hpp"
#include "base/scope_exit.hpp"
#include "gui/commands/installation/repair/framework_download.hpp"
#include "gui/commands/installation/repair/repair_reporter.hpp"
#include "gui/commands/installation/shown_waits.hpp"
#include "gui/commands/installation/tools/tool_setup.hpp"
#include "gui/commands/installed_versions.hpp"
#include "host/files.hpp"
#include "host/processes/sweep/dead_runs.hpp"
#include "registry/install_entries.hpp"
#include "registry/installation_claim.hpp"
#include "registry/installations_file.hpp"
#include "registry/repair.hpp"
#include "registry/stored_settings.hpp"
#include "settings/debug_form.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::gui {
namespace {

Path installations_file(const App& app) {
  return installations_file_path(app).value_or(get_default_config_path());
}

std::optional<OrvikInstallation> installation_with_id(App& app, const std::string& id) {
  const auto installations = get_installed_versions(app).value_or(Installations());
  const auto found = std::ranges::find(installations, id, &OrvikInstallation::id);
  return found == installations.end() ? std::nullopt : std::optional(*found);
}

/// Gives `version` a list of its own: `chosen`, then the extras that it lacks.
void merge_extra_selection(std::optional<ListsPerVersion>& per_version, const std::string& version,
                           const std::optional<Strings>& chosen, const std::optional<Strings>& extras) {
  if (!extras || extras->empty()) {
    return;
  }
  Strings names = chosen.value_or(Strings());
  for (const auto& extra : *extras) {
    if (!contains(names, extra)) {
      names.push_back(extra);
    }
  }
  set_list_for_version(per_version, version, std::move(names));
}

Result<void> reinstall_version(App& app, const RepairReporter& report, const Settings& settings,
                               const std::string& version) {
  clear_noted_failure();
  log::info("Installing ORVIK version: {}", version);
  QOB_TRY(const auto paths, settings.get_version_paths(version).map_error(logged_as("Failed to get version paths:")));
  if (paths.using_existing_orvik) {
    report.using_checkout(paths.orvik_path);
  } else {
    QOB_CHECK(download_orvik_with_progress(app, settings, version, paths));
  }
  log::debug("Using ORVIK version: {}", paths.actual_version);
  QOB_TRY(const auto exports, setup_tools(app, {.settings = settings, .version = version, .paths = paths}));
  QOB_CHECK(activate_version(paths, exports,
                             {.skip_components = settings.skip_components_download == true, .headless = true}));
  return {};
}

/// Points the settings that the entry is saved with at the repaired checkout. The page reads these records.
Result<void> aim_at_repaired_checkout(Settings& settings, const std::string& version, const Path& file) {
  QOB_TRY(const auto paths, settings.get_version_paths(version)
                                .map_error(context("Failed to get version paths after repair"))
                                .map_error(logged));
  log::debug("Config path for IDE JSON: {}", file);
  log::debug("Config path exists: {}", exists(file));
  log::debug("Config path is file: {}", is_file(file));
  log::debug("Config path is dir: {}", is_directory(file));
  // The installations file was chosen by `prepare_installation_fix`; only the checkout may have moved.
  const Path directory = file.parent();
  settings.orvik_path = paths.orvik_path;

  log::info("IDE JSON path to save: {}", directory);
  if (const Path parent = directory.parent(); !parent.empty()) {
    log::info("Parent directory: {}", parent);
    log::info("Parent directory exists: {}", exists(parent));
    if (const auto ensured = ensure_path(parent); !ensured) {
      log::error("Failed to ensure parent directory: {}", ensured.error());
    } else {
      log::info("Parent directory ensured successfully");
    }
  }
  return {};
}

Result<void> repair(App& app, const Path& file, const OrvikInstallation& installation,
                    const std::optional<Strings>& extra_tools, const std::optional<Strings>& extra_features) {
  const RepairReporter report(app, installation);
  // It waits for other runs' tools and environments in this process, where no installer child's lines tell the page.
  const ShownWaits waits{Reporter(app)};
  report.preparing();
  // Nothing cancels a repair in the window, so it never waits for another run that holds the installation.
  InstallationClaims claims;
  QOB_CHECK(claims.take(installation.path, file, WhenClaimed::Refuse).map_error([&](const Error& error) {
    return report.reinstall_failed(error);
  }));
  const std::string version = stored_version_of(installation).value_or(installation.name);
  // A name that it refuses leaves the entry as it was.
  QOB_TRY(Settings settings, prepare_installation_fix(installation.path, file).map_error([&](const Error& error) {
    return report.reinstall_failed(error);
  }));
  // Another entry of the same checkout may have lent the settings its own.
  settings.orvik_versions = Strings{version};
  settings.version_name = installation.name;
  merge_extra_selection(settings.orvik_tools_per_version, version, settings.tools_for_version(version), extra_tools);
  merge_extra_selection(settings.orvik_features_per_version, version, settings.features_for_version(version),
                        extra_features);

  report.reinstalling();
  QOB_CHECK(reinstall_version(app, report, settings, version).map_error([&](const Error& error) {
    (void)update_installation_status(file, installation.id, InstallationStatus::Broken);
    return report.reinstall_failed(error);
  }));
  log::info("Successfully fixed installation {}", installation.id);

  report.saving();
  QOB_CHECK(aim_at_repaired_checkout(settings, version, file));
  if (const auto saved = save_installations_file(settings); !saved) {
    return fail(report.save_failed(saved.error()));
  }
  report.completed(file.parent());
  return {};
}

}  // namespace

Json check_incomplete_installations(App& app) {
  const Path file = installations_file(app);
  const auto config = OrvikConfig::from_file(file);
  Json list = Json::array();
  for (const auto& entry : config ? config->incomplete_installations() : Installations()) {
    list.push_back({{"id", entry.id},
                    {"name", entry.name},
                    {"path", entry.path},
                    {"status", status_name(entry.status)},
                    {"atWork", another_run_is_at_work_on(entry, file)}});
  }
  return list;
}

Result<void> fix_installation(App& app, const std::string& id, const std::optional<Strings>& extra_tools,
                              const std::optional<Strings>& extra_features) {
  log::debug("Fixing installation with id {}, extra_tools: {}, extra_features: {}", id, debug_form(extra_tools),
             debug_form(extra_features));
  app.state.is_installing = true;
  const ScopeExit done([&] { app.state.is_installing = false; });
  end_what_dead_runs_left();

  const Reporter report(app);
  report_repair_requested(report, id);
  const auto installation = installation_with_id(app, id);
  if (!installation) {
    return fail(report_installation_not_found(report, id));
  }
  return repair(app, installations_file(app), *installation, extra_tools, extra_features);
}

}  // namespace qob::gui
