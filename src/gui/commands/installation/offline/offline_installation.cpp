/*
 * Installs ORVIK versions from archives, one archive after the other. Each is unpacked into a
 * temporary workspace and tells which versions it brings; then come the prerequisites, the
 * checkouts of all versions, and for each version its tools, activation and entry. `Settings` is a
 * working copy that is passed down and changed on the way, while `app.state` gives its start
 * values and carries the flag of a running installation. Errors are reported close to where they
 * arise, through `told_by` or the reporter, and the callers pass them on.
 */
#include "gui/commands/installation/offline/offline_installation.hpp"

#include <optional>

#include "base/log.hpp"
#include "base/scope_exit.hpp"
#include "gui/commands/installation/offline/offline_failures.hpp"
#include "gui/commands/installation/offline/offline_reporter.hpp"
#include "gui/commands/installation/tools/tool_setup.hpp"
#include "gui/install_places.hpp"
#include "host/files.hpp"
#include "host/path_forms.hpp"
#include "host/processes/sweep/dead_runs.hpp"
#include "host/processes/work_stop.hpp"
#include "host/search_path.hpp"
#include "host/temporary.hpp"
#include "install/offline/copying.hpp"
#include "install/offline/prerequisites.hpp"
#include "install/offline/workspace.hpp"
#include "install/versions_apart.hpp"
#include "registry/install_entries.hpp"
#include "registry/installation_claim.hpp"
#include "registry/own_scripts.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::gui {
namespace {

// Each archive starts from a fresh copy, so the versions and paths put into one archive's settings
// do not carry over to the next.
Result<Settings> settings_for(const App& app, const OfflineArchiveReporter& report, const Path& install_path) {
  Settings settings = app.state.clone_settings();
  if (install_path.empty()) {
    return settings;
  }
  const auto path = make_absolute_path(install_path);
  // A custom path must be free: it is refused when it cannot be made absolute or when it already
  // holds something.
  if (!path || !is_path_empty_or_nonexistent(*path, {})) {
    return fail(refuse_installation_path(report, install_path));
  }
  settings.path = *path;
  report.using_custom_path(*path);
  return settings;
}

/// The settings that it returns name at least one version.
Result<Settings> unpack(const Path& archive, const Path& workspace, Settings settings) {
  settings.use_local_archive = archive;
  QOB_TRY(settings, use_offline_archive(std::move(settings), workspace));
  // An absent list counts as an empty one. Failing here is what lets later steps call `front()`
  // and dereference the list without a check.
  if (settings.orvik_versions.value_or(Strings()).empty()) {
    return fail("No ORVIK versions found in settings");
  }
  return settings;
}

Result<void> install_bundled_prerequisites(const OfflineArchiveReporter& report, const Path& workspace,
                                           const Settings& settings) {
  log::info("About to install prerequisites from offline archive");
  // The prerequisites are installed once for the archive, into the tool directory of its first
  // version.
  QOB_TRY(const auto paths,
          settings.get_version_paths(settings.orvik_versions->front()).map_error(kVersionPathsFailure.told_by(report)));
  log::info("Using tools dir from get_version_paths: {}", paths.tool_install_directory);
  report.installing_prerequisites();
  log::info("Tools dir set to: {}", paths.tool_install_directory);
  log::info("Archive dir path: {}", workspace);
  return install_prerequisites_from_archive(workspace, paths.tool_install_directory)
      .map_error(kPrerequisitesFailure.told_by(report));
}

Result<void> set_up_version(App& app, const OfflineVersionReporter& report, const Path& workspace, Settings& settings,
                            const std::string& version) {
  // Tool set-up failures without a known cause are noted only if nothing is noted yet, so a note
  // left from an earlier step would hide this version's.
  clear_noted_failure();
  report.starting();
  QOB_TRY(const auto paths, settings.get_version_paths(version).map_error(kVersionPathsFailure.told_by(report)));
  // Overwritten for each version, as the same `settings` serves them all; the later steps that
  // take it then get the current checkout.
  settings.orvik_path = paths.orvik_path;
  add_paths_to_path(paths.orvik_path.text());

  // The tool set-up downloads nothing that it finds there.
  report.copying_tools(paths.orvik_path);
  QOB_CHECK(copy_tool_archives_from_archive(workspace, paths.tool_download_directory, current_work_token())
                .map_error(kToolCopyFailure.told_by(report)));

  report.setting_up_tools();
  const ToolSetup setup = {
      .settings = settings, .version = version, .paths = paths, .offline_archive_directory = workspace};
  QOB_TRY(const auto exports, setup_tools(app, setup).map_error(kToolSetupFailure.told_by(report)));

  report.finalizing();
  // Activation needs the exports that the tool set-up returns, so it cannot come earlier.
  QOB_CHECK(activate_version(paths, exports, {.skip_components = true, .headless = true})
                .map_error(kToolSetupFailure.told_by(report)));
  report.configured();
  return {};
}

Result<void> prepare_installations_directory(const OfflineArchiveReporter& report, const Settings& settings) {
  const Path directory = settings.qev_orvik_json_path.value_or("");
  log::debug("IDE configuration path: {}", directory);
  QOB_CHECK(ensure_path(directory).map_error(kInstallationsDirectoryFailure.told_by(report)));
  report.installations_directory_created();
  return {};
}

/// Written before the checkouts are copied, so that a version which is in place has an entry to be repaired by,
/// whatever ends the run. Where they cannot be written, each entry is still written as its version finishes.
std::optional<PendingEntries> record_pending_entries(Settings& settings) {
  // A failure here is only logged. The caller then gets nothing and skips the marks for the
  // checkouts.
  auto written = PendingEntries::write(settings);
  if (!written) {
    log::warn("Failed to create pending installation entries: {}", written.error());
    settle_scripts_names(settings);
    return std::nullopt;
  }
  return std::move(*written);
}

Result<void> record_version(const OfflineVersionReporter& report, const Settings& settings,
                            const std::string& version) {
  report.saving();
  // Runs before the next version starts, so a later failure leaves this entry finished.
  QOB_CHECK(finish_installation_entry(settings, version).map_error(kInstallationsFileFailure.told_by(report)));
  log::debug("IDE configuration saved.");
  return {};
}

Result<void> install_unpacked(App& app, const OfflineArchiveReporter& report, const Path& workspace,
                              Settings settings) {
  // Held until the function returns, so the places stay claimed through copying, set-up and
  // recording.
  InstallationClaims claims;
  QOB_CHECK(claims.take_for(settings).map_error(kVersionPathsFailure.told_by(report)));
  QOB_CHECK(check_versions_lie_apart(settings).map_error(kVersionPathsFailure.told_by(report)));
  // The entries need git, which may come with the prerequisites.
  QOB_CHECK(install_bundled_prerequisites(report, workspace, settings));
  QOB_CHECK(prepare_installations_directory(report, settings));
  // Declared after the claims, so that what it takes back goes while the run still holds their places.
  const auto pending = record_pending_entries(settings);

  // A copy of its own, since `settings` is handed on to be changed while the loop refers to the
  // names.
  const Strings versions = *settings.orvik_versions;
  const auto putting_in_place = [&](const std::string& name) {
    if (pending) {
      pending->begin_at_place(name);
    }
  };
  report.copying_framework();
  // Every checkout is copied before the first version is set up.
  QOB_CHECK(copy_orvik_versions_from_archive(workspace, settings, putting_in_place)
                .map_error(kFrameworkCopyFailure.told_by(report)));
  report.framework_copied();

  for (std::size_t index = 0; index < versions.size(); ++index) {
    const std::string& version = versions[index];
    const auto version_report = report.for_version(version, {index, versions.size()});
    QOB_CHECK(set_up_version(app, version_report, workspace, settings, version));
    QOB_CHECK(record_version(version_report, settings, version));
  }
  return {};
}

Result<void> install_archive(App& app, const Path& archive, Position position, const Path& install_path) {
  const OfflineArchiveReporter report(app, archive, position);
  report.validating();
  if (!exists(archive)) {
    return fail(report.archive_missing());
  }
  report.creating_workspace();
  // Must stay in scope to the end: prerequisites, checkouts and tools are all taken from it.
  QOB_TRY(const auto workspace, TemporaryDirectory::create().map_error(kWorkspaceFailure.told_by(report)));
  report.configuring(workspace.path());
  QOB_TRY(auto settings, settings_for(app, report, install_path));
  report.extracting();
  QOB_TRY(settings, unpack(archive, workspace.path(), settings).map_error(kExtractionFailure.told_by(report)));
  report.extracted();
  // Only the archive tells which versions it brings.
  QOB_CHECK(check_installation_path(report, settings));
  QOB_CHECK(install_unpacked(app, report, workspace.path(), std::move(settings)));
  report.processed();
  return {};
}

}  // namespace

Result<void> start_offline_installation(App& app, const Strings& archives, const std::string& install_path) {
  app.state.is_installing = true;
  // Clears the flag on every way out, an early error included.
  const ScopeExit done([&] { app.state.is_installing = false; });
  end_what_dead_runs_left();

  const Reporter report(app);
  if (archives.empty()) {
    return fail(report_no_archives(report));
  }
  report_offline_start(report, archives.size());
  for (std::size_t index = 0; index < archives.size(); ++index) {
    // With two archives the positions are {0, 2} and {1, 2}, from which the reporter works out its
    // percentages.
    QOB_CHECK(install_archive(app, archives[index], {index, archives.size()}, install_path));
  }
  report_offline_completion(report, archives.size());
  return {};
}

}  // namespace qob::gui
