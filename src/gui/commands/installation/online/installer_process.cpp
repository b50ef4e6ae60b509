#include "gui/commands/installation/online/installer_process.hpp"

#include <memory>

#include "base/log.hpp"
#include "base/translate.hpp"
#include "gui/commands/installation/online/installer_monitor.hpp"
#include "gui/commands/installation/reporter.hpp"
#include "gui/install_session.hpp"
#include "host/detached_work.hpp"
#include "net/login.hpp"
#include "settings/handed_over_file.hpp"

namespace qob::gui {
namespace {

Path settings_file_in(const TemporaryDirectory& directory) {
  return directory.path() / fmt::format("qob_config_{}.toml", current_process_id());
}

/// The file chooses mirrors and paths, so it lies where no other user can put one in its place.
Result<TemporaryDirectory> save_installer_settings(Settings settings) {
  QOB_TRY(auto directory, TemporaryDirectory::create());
  settings.config_file_save_path = settings_file_in(directory);
  settings.non_interactive = true;
  settings.install_all_prerequisites = true;
  QOB_CHECK(settings.save_to_file());
  log::info("Saved temporary config to {}", *settings.config_file_save_path);
  return directory;
}

/// The settings file keeps the mirrors without their logins, which the child takes over from here. The child removes
/// the file at its end, since the window may have closed by then.
Variables installer_environment(const std::optional<InstallSession>& session, const Settings& settings,
                                const Path& settings_file) {
  Variables variables = session ? session_variables(*session) : Variables{{"QOB_DO_NOT_TRACK", "true"}};
  Strings mirrors;
  for (const auto& address : {settings.mirror, settings.orvik_mirror, settings.pypi_mirror}) {
    if (address) {
      mirrors.push_back(*address);
    }
  }
  for (const auto& handed_over : {login_handover(mirrors), settings_file_handover(settings_file)}) {
    variables.insert(variables.end(), handed_over.begin(), handed_over.end());
  }
  return variables;
}

Error settings_not_saved(const Reporter& report, const Error& error) {
  log::error("Failed to save temporary config: {}", error);
  const std::string message = translate("gui.installation.config_save_failed");
  report.failure(message, error.message);
  note_failure_of(error, kBlameFiles, FailureStage::Configure, error.message);
  return {message};
}

Error child_not_started(const Reporter& report, const Error& error) {
  report.failure(translate("gui.installation.installer_process_failed"), error.message);
  note_failure_of(error, kBlameFiles, FailureStage::Checking,
                  fmt::format("failed to spawn installer subprocess: {}", error));
  return context("Failed to start installer")(error);
}

Result<ChildHandle> spawn_installer(App& app, const Reporter& report, const Settings& settings,
                                    const Path& settings_file) {
  QOB_TRY(const Path executable, app.executable.map_error(context("Failed to get current executable path")));
  report.progress(Stage::Checking, 0, translate("gui.installation.starting_process"),
                  translate("gui.installation.launching_subprocess"));
  report.info(translate("gui.installation.starting_separate_process"));
  return ChildHandle::spawn(
             {.program = executable.text(),
              .arguments = {"install", "-n", "true", "-a", "true", "-c", settings_file.text()},
              .environment = installer_environment(current_install_session(app), settings, settings_file),
              .input = Stream::Inherit,
              // An installation that has begun goes on to its end when the window closes.
              .outlives_program = true})
      .map_error(std::bind_front(child_not_started, report));
}

}  // namespace

Result<void> start_installer_process(App& app) {
  const Reporter report(app);
  const Settings settings = app.state.clone_settings();
  QOB_CHECK(check_installation_path(report, settings));
  QOB_TRY(auto directory, save_installer_settings(settings).map_error(std::bind_front(settings_not_saved, report)));
  QOB_TRY(auto child, spawn_installer(app, report, settings, settings_file_in(directory)));

  app.state.is_installing = true;
  release_install_session(app);
  const Strings versions = settings.orvik_versions.value_or(Strings());
  emit_installation_plan(app, {.versions = versions});
  auto installer = std::make_shared<RunningInstaller>(std::move(child), versions, std::move(directory));
  run_detached([&app, installer] { monitor_installer_process(app, std::move(*installer)); });
  return {};
}

}  // namespace qob::gui
