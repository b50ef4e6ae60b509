#include "cli/wizard/wizard.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "cli/wizard/checks_beside.hpp"
#include "cli/wizard/completion.hpp"
#include "cli/wizard/install_version.hpp"
#include "cli/wizard/offline_steps.hpp"
#include "cli/wizard/prerequisites_step.hpp"
#include "cli/wizard/python_step.hpp"
#include "cli/wizard/questions/mirrors.hpp"
#include "cli/wizard/questions/paths.hpp"
#include "cli/wizard/questions/question_rule.hpp"
#include "cli/wizard/questions/versions.hpp"
#include "host/path_forms.hpp"
#include "host/processes/interrupt.hpp"
#include "host/temporary.hpp"
#include "install/offline/copying.hpp"
#include "install/versions_apart.hpp"
#include "registry/install_entries.hpp"
#include "registry/own_scripts.hpp"
#include "settings/debug_form.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::cli {
namespace {

Result<Path> tools_directory_of(const Settings& settings) {
  if (!settings.tool_install_folder_name) {
    return fail("Tools install folder not defined");
  }
  // Absolute, because what is installed there goes onto the user's PATH.
  return make_absolute_path(*settings.tool_install_folder_name);
}

Result<void> check_prerequisites(Settings& settings, const std::optional<Path>& workspace,
                                 const Path& tools_directory) {
  if (workspace) {
    QOB_CHECK(open_offline_archive(settings, *workspace, tools_directory));
  }
  if (settings.skip_prerequisites_check == true) {
    log::info(translate("wizard.prerequisites.skip_check"));
    return {};
  }
  return check_and_install_prerequisites(settings, tools_directory);
}

Result<void> settle_what_and_where(Settings& settings, const PendingEntries* pending) {
  QOB_CHECK(choose_targets(settings));
  QOB_CHECK(choose_versions(settings));
  if (!settings.use_local_archive) {
    QOB_CHECK(choose_mirrors(settings));
  }
  ask_installation_path(settings);
  QOB_CHECK(check_versions_lie_apart(settings));
  settle_scripts_names(settings);
  if (pending) {
    pending->follow_places(settings);
  }
  return {};
}

Result<std::vector<SkippedVersion>> install_versions(Settings& settings, const std::optional<Path>& workspace,
                                                     const PendingEntries* pending) {
  const auto begins_at = [&](const std::string& name) {
    return [pending, name] {
      if (pending) {
        pending->begin_at_place(name);
      }
    };
  };
  if (workspace) {
    QOB_CHECK(
        copy_orvik_versions_from_archive(*workspace, settings, [&](const std::string& name) { begins_at(name)(); }));
  }
  std::vector<SkippedVersion> skipped;
  for (const auto& version : *settings.orvik_versions) {
    clear_noted_failure();
    QOB_TRY(const auto paths, enter_version(settings, version));
    if (const auto merged = workspace ? merge_offline_requirements(paths) : Result<void>(); !merged) {
      skipped.push_back({.name = version, .reason = merged.error()});
      continue;
    }
    QOB_CHECK(install_version(
        settings,
        {.name = version, .paths = paths, .workspace = workspace, .begins_at_place = begins_at(paths.actual_version)}));
    QOB_CHECK(record_installed_version(settings, version));
  }
  return skipped;
}

Result<void> plan_and_install(Settings& settings, const std::optional<Path>& workspace, InstallationClaims& claims,
                              const PendingEntries* pending) {
  QOB_CHECK(settle_what_and_where(settings, pending));
  // Before any work on a version's place, and before the claims that the work takes.
  QOB_CHECK(claims.take_for(settings));
  QOB_TRY(const auto skipped, install_versions(settings, workspace, pending));
  QOB_CHECK(await_leave_to_publish());
  return complete_installation(settings, skipped);
}

Result<void> run_steps(Settings& settings, const std::optional<Path>& workspace, InstallationClaims& claims,
                       const PendingEntries* pending) {
  QOB_TRY(const Path tools_directory, tools_directory_of(settings));
  QOB_CHECK(check_prerequisites(settings, workspace, tools_directory));
  // What the prerequisites install, the rest may need; the Python checks only say whether it may go on. A question
  // must not wait for them, nor an offline archive, whose steps are on the disk.
  if (workspace || is_interactive(settings)) {
    QOB_CHECK(check_and_install_python(settings, tools_directory));
    return plan_and_install(settings, workspace, claims, pending);
  }
  return run_beside_checks([&] { return check_and_install_python(settings, tools_directory); },
                           [ahead = settings, &claims, pending]() mutable {
                             return plan_and_install(ahead, std::nullopt, claims, pending);
                           });
}

}  // namespace

Result<void> run_wizard(Settings settings, InstallationClaims& claims, const PendingEntries* pending) {
  log::debug(translate("wizard.debug.config_entering", {{"config", debug_form(settings)}}));
  const InterruptCleanup last_words([] { log::error(translate("wizard.orvik.user_cancelled")); });
  if (!settings.use_local_archive) {
    return run_steps(settings, std::nullopt, claims, pending);
  }
  const auto workspace = TemporaryDirectory::create();
  if (!workspace) {
    return fail(workspace.error().reworded(translate("wizard.error.create_temp_dir")));
  }
  return run_steps(settings, workspace->path(), claims, pending);
}

}  // namespace qob::cli
