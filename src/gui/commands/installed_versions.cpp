// The page learns of a failure here only as false, null or an empty list, and the reason goes to the log. The list of
// installations is the exception: the page shows why it cannot be had. These commands are quick, and refuse an
// installation that another run is working on rather than wait for it.

#include "gui/commands/installed_versions.hpp"

#include <algorithm>

#include "base/json.hpp"
#include "base/log.hpp"
#include "gui/commands/command_table.hpp"
#include "host/processes/sweep/dead_runs.hpp"
#include "registry/inspection.hpp"
#include "registry/installations_file.hpp"
#include "registry/installed_versions.hpp"
#include "registry/removal.hpp"
#include "settings/binary_copy.hpp"

namespace qob::gui {
namespace {

// Returns the report as JSON, or null when it cannot be made. The full list is asked for, not just
// the outdated tools, and the report holds the outdated ones separately as well.
Json list_orvik_tools(App& app, const std::string& id) {
  log::debug("Listing tools for installation {}", id);
  const auto report = list_installation_tools(id, /*outdated_only=*/false, installations_file_path(app));
  if (!report) {
    log::error("Failed to list tools for {}: {}", id, report.error());
    return nullptr;
  }
  log::debug("Successfully listed {} tools ({} outdated) for {}", report->tools.size(), report->outdated.size(), id);
  return *report;
}

// Works like `list_orvik_tools`: the report on success, null on failure.
Json list_orvik_features(App& app, const std::string& id) {
  log::debug("Listing features for installation {}", id);
  const auto report = list_installation_features(id, installations_file_path(app));
  if (!report) {
    log::error("Failed to list features for {}: {}", id, report.error());
    return nullptr;
  }
  log::debug("Successfully listed {} features for {}", report->features.size(), id);
  return *report;
}

// The installation is found by its id, so the name can change without losing it. A claimed
// installation makes this return false at once.
bool rename_installation(App& app, const std::string& id, const std::string& new_name) {
  log::debug("Renaming installation with id {} to {}", id, new_name);
  if (const auto renamed = rename_orvik_version(id, new_name, installations_file_path(app), WhenClaimed::Refuse);
      !renamed) {
    log::error("Failed to rename installation: {}", renamed.error());
    return false;
  }
  log::debug("Successfully renamed installation {}", id);
  return true;
}

bool remove_installation(App& app, const std::string& id) {
  log::debug("Removing installation with id {}", id);
  // Goes before the removal, so that what dead runs left behind is dealt with first and is less
  // likely to stand in its way.
  end_what_dead_runs_left();
  if (const auto removed =
          remove_single_orvik_version(id, Checkout::Remove, installations_file_path(app), WhenClaimed::Refuse);
      !removed) {
    log::error("Failed to remove installation: {}", removed.error());
    return false;
  }
  log::debug("Successfully removed installation {}", id);
  return true;
}

// Gives a bool rather than an error, since the caller goes on with the next installation either
// way; the reason is logged here, with the name.
bool purge_installation(const OrvikInstallation& installation, const std::optional<Path>& file) {
  log::info("Removing version: {}", installation.name);
  if (const auto removed = remove_single_orvik_version(installation.id, Checkout::Remove, file, WhenClaimed::Refuse);
      !removed) {
    log::error("Failed to remove version {}: {}", installation.name, removed.error());
    return false;
  }
  log::info("Removed version: {}", installation.name);
  return true;
}

bool purge_all_installations(App& app) {
  log::debug("Purging all installations");
  end_what_dead_runs_left();
  // Looked up once, so that the list and the removals work on the same file even if the settings
  // change meanwhile.
  const auto file = installations_file_path(app);
  const auto installations = load_installations(file);
  // A list that cannot be loaded is a failure, unlike an empty one, which ends in true below.
  if (!installations) {
    log::error("Failed to list installed versions: {}", installations.error());
    return false;
  }
  bool all_removed = true;
  for (const auto& installation : in_order_of_removal(*installations)) {
    // `&=` always evaluates its right side, so one failure does not stop the rest: if the second
    // of three fails, the third is still tried and the result is false. With `all_removed && ...`
    // the third would be skipped.
    all_removed &= purge_installation(installation, file);
  }
  if (!all_removed) {
    log::error("Some versions failed to remove. Check logs for details.");
    return false;
  }
  // With an empty list the loop has not run and `all_removed` is still true, so only the log line
  // differs.
  log::info(installations->empty() ? "No versions installed" : "All versions removed successfully.");
  return true;
}

/// Absent for an installation that has kept no settings.
Result<std::optional<std::string>> stored_settings_as_toml(const std::string& id, const std::optional<Path>& file) {
  // An error means that the settings could not be had; a value that is empty means that there are
  // none. Callers have to check the two levels separately.
  QOB_TRY(const auto config, get_orvik_config(file).map_error(context("Failed to get QEV ide config")));
  const auto installation = std::ranges::find(config.orvik_installed, id, &OrvikInstallation::id);
  if (installation == config.orvik_installed.end()) {
    return fail("Installation with id {} not found", id);
  }
  if (!installation->installation_config) {
    log::debug("No installation_config found for id {}", id);
    return std::nullopt;
  }
  // The settings are kept in binary form, so they are decoded first and then written out as TOML.
  // Each step adds its own context, which tells in the log which of them failed.
  QOB_TRY(const auto settings, deserialize_settings_binary(*installation->installation_config)
                                   .map_error(context("Failed to deserialize settings from binary")));
  QOB_TRY(auto toml, settings.to_toml().map_error(context("Failed to serialize settings to TOML")));
  log::debug("Successfully generated config for id {}", id);
  return toml;
}

// The page gets an empty value both for a failure and for an installation without settings; only
// the failure is logged as an error.
std::optional<std::string> generate_installation_config_for_version(App& app, const std::string& id) {
  log::debug("Generating installation config for id {}", id);
  const auto toml = stored_settings_as_toml(id, installations_file_path(app));
  if (!toml) {
    log::error(toml.error().message);
    return std::nullopt;
  }
  return *toml;
}

}  // namespace

// Empty when the settings name no path, which leaves the choice of the file to the registry
// functions that take it. The settings are read anew on each call, so a changed path takes effect
// with the next command.
std::optional<Path> installations_file_path(const App& app) {
  const auto settings = app.state.clone_settings();
  return settings.qev_orvik_json_path ? std::optional(installations_file_of(settings)) : std::nullopt;
}

Result<Installations> get_installed_versions(App& app) {
  auto config = get_orvik_config(installations_file_path(app));
  // A file that cannot be read may list installations, so the page is not told that there are none.
  if (!config && config.error().kind != ErrorKind::NotFound) {
    log::error("Failed to list installed versions: {}", config.error());
    return fail(config.error());
  }
  // After the check above, a missing config can only mean that the file was not found, which
  // counts as no installations, just like an empty list.
  if (!config || config->orvik_installed.empty()) {
    log::debug("No versions found. Use qob install to install a new QEV-ORVIK version.");
    return Installations();
  }
  // Moves the list out of the local config, which is not used again.
  return std::move(config->orvik_installed);
}

// Ties the names that the page calls to the functions above. The argument names stand in the order
// of the parameters after `app`; since these are all strings, swapping "id" and "newName" would
// still compile.
DesktopCommands installed_version_commands() {
  return {
      quick_command("get_installed_versions", get_installed_versions),
      quick_command("list_orvik_tools", list_orvik_tools, {"id"}),
      quick_command("list_orvik_features", list_orvik_features, {"id"}),
      quick_command("rename_installation", rename_installation, {"id", "newName"}),
      quick_command("remove_installation", remove_installation, {"id"}),
      quick_command("purge_all_installations", purge_all_installations),
      quick_command("generate_installation_config_for_version", generate_installation_config_for_version, {"id"}),
  };
}

}  // namespace qob::gui
