#include <algorithm>
#include <optional>

#include "base/log.hpp"
#include "base/translate.hpp"
#include "cli/commands/handlers.hpp"
#include "cli/wizard/incomplete_installations.hpp"
#include "cli/wizard/questions/question_rule.hpp"
#include "cli/wizard/wizard.hpp"
#include "host/files.hpp"
#include "host/path_forms.hpp"
#include "install/counts.hpp"
#include "install/versions_apart.hpp"
#include "registry/install_entries.hpp"
#include "registry/installations_file.hpp"
#include "registry/installed_versions.hpp"
#include "settings/debug_form.hpp"
#include "telemetry/reports.hpp"

namespace qob::cli {
namespace {

Result<void> prepare_installations_file(const Settings& settings) {
  // The end of the run records it there, which it must not find out only then.
  QOB_CHECK(check_installations_file_lock(installations_file_of(settings)));
  if (const auto ensured = ensure_installations_file(settings)) {
    log::debug("QEV-ORVIK JSON initialized at configured path.");
  } else {
    log::warn("Failed to initialize QEV-ORVIK JSON: {}. IDE integration may not work correctly.", ensured.error());
  }
  return {};
}

/// Only the end of a run stores its settings, whatever became of the status afterwards.
bool was_ever_finished(const OrvikInstallation& installation) {
  return installation.status == InstallationStatus::Finished || installation.installation_config;
}

bool is_path_already_installed(const Installations& installations, const Path& path) {
  return std::ranges::any_of(installations, [&](const OrvikInstallation& installation) {
    return installation.lies_at(path.text()) && was_ever_finished(installation);
  });
}

/// Under a name of its own, a checkout may be installed again.
bool is_already_installed(const Settings& settings) {
  if (!settings.path) {
    log::debug("No path provided in settings, skipping installed version check");
    return false;
  }
  const auto installations = load_installations(installations_file_of(settings));
  if (!installations) {
    log::debug("Could not list installed versions: {}", installations.error());
    return false;
  }
  log::debug("Checking provided path against installed versions. Provided path: '{}'", *settings.path);
  // Only a checkout that is there: a new installation replaces an entry whose checkout has gone.
  return !settings.version_name && exists(expand_tilde(*settings.path)) &&
         is_path_already_installed(*installations, *settings.path);
}

bool has_entry_for_a_version(const Settings& settings) {
  const auto installations = load_installations(installations_file_of(settings)).value_or(Installations());
  return std::ranges::any_of(settings.orvik_versions.value_or(Strings()), [&](const std::string& version) {
    const auto paths = settings.get_version_paths(version);
    return paths && std::ranges::any_of(installations, [&](const OrvikInstallation& entry) {
             return entry.lies_at(paths->orvik_path.text());
           });
  });
}

std::optional<PendingEntries> record_pending_entries(Settings& settings) {
  // A pending entry takes the place of an earlier one, which would be lost if the run then installed something else.
  const bool plan_may_change = settings.use_local_archive || should_ask(settings, "path", settings.path);
  if (plan_may_change && has_entry_for_a_version(settings)) {
    return std::nullopt;
  }
  auto written = PendingEntries::write(settings);
  if (!written) {
    log::warn("Failed to create pending installation entries: {}", written.error());
    return std::nullopt;
  }
  return std::move(*written);
}

/// An installer child reports under the session of the window that started it.
InstallSession install_session_from_settings(const Settings& settings, TelemetryMode mode,
                                             const std::optional<InstallSession>& parent) {
  auto session = new_install_session_from_env(mode, settings.orvik_versions.value_or(Strings()), {});
  if (settings.pending_installation_ids) {
    for (const auto& [name, id] : *settings.pending_installation_ids) {
      session.installation_ids.push_back(id);
    }
  }
  if (parent) {
    session.session_id = parent->session_id;
  }
  return session;
}

Result<void> install_and_report(Settings settings, TelemetryMode mode, const std::optional<InstallSession>& parent) {
  InstallationClaims claims;
  // A run that is refused there writes no entry; one whose places are still to be asked claims them once they are.
  if (!should_ask(settings, "path", settings.path)) {
    QOB_CHECK(claims.take_for(settings));
  }
  // Declared after the claims, so that what it takes back goes while the run still holds their places.
  const auto pending = record_pending_entries(settings);
  const auto session = install_session_from_settings(settings, mode, parent);
  const auto counts = count_install_selection(settings);
  if (!parent) {
    report_install_started(session);
  }
  auto outcome = run_wizard(std::move(settings), claims, pending ? &*pending : nullptr);
  if (outcome) {
    log::info(translate("install.wizard_result", {{"r", "Ok"}}));
    log::info(translate("install.success"));
    log::info(translate("install.ready"));
  }
  report_install_finished(session, outcome, counts);
  return outcome;
}

}  // namespace

Result<void> handle_install(const Invocation& invocation) {
  auto built = invocation.build_settings();
  log::debug("Returned settings: {}",
             built ? fmt::format("Ok({})", debug_form(*built)) : fmt::format("Err({})", built.error()));
  QOB_TRY(auto settings, std::move(built));
  QOB_CHECK(settings.settle_version_names());
  // A path that the host cannot name fails before anything is made or recorded for it; one still to be asked is
  // looked at once it is answered.
  if (!should_ask(settings, "path", settings.path)) {
    QOB_CHECK(settings.check_version_paths());
  }
  // Before the pending entries are written; the questions may bring more versions, which the run checks again.
  QOB_CHECK(check_versions_lie_apart(settings));
  log::debug("Settings before adjustments: {}", debug_form(settings));
  settings.install_all_prerequisites = invocation.arguments.boolean("install_all_prerequisites").value_or(true);
  QOB_CHECK(prepare_installations_file(settings));
  log::debug("Settings after adjustments: {}", debug_form(settings));

  const auto& parent = invocation.parent_session;
  if (!is_already_installed(settings)) {
    return install_and_report(std::move(settings), TelemetryMode::Cli, parent);
  }
  log::info(translate("install.already_installed", {{"path", *settings.path}}));
  log::info(translate("install.use_fix_command"));
  if (parent) {
    report_install_finished(install_session_from_settings(settings, TelemetryMode::Cli, parent), {},
                            count_install_selection(settings));
  }
  return {};
}

Result<void> handle_wizard(const Invocation& invocation) {
  log::info(translate("wizard.title"));
  QOB_TRY(auto settings, invocation.build_settings());
  QOB_CHECK(settings.settle_version_names());
  settings.non_interactive = false;
  QOB_CHECK(prepare_installations_file(settings));
  resolve_incomplete_installations(installations_file_of(settings));
  return install_and_report(std::move(settings), TelemetryMode::Wizard, invocation.parent_session);
}

}  // namespace qob::cli
