/*
 * Installs one version from its offline archive, on another drive if asked. It looks the version
 * up in the list, obtains the file and hands it to `start_offline_installation`. That function
 * reads its folders from `app.state`, so a chosen drive is written there for the run and taken
 * back afterwards.
 */
#include "gui/commands/installation/offline/simple_offline_setup.hpp"

#include <algorithm>

#include "base/scope_exit.hpp"
#include "base/translate.hpp"
#include "gui/commands/installation/offline/archive_download.hpp"
#include "gui/commands/installation/offline/offline_installation.hpp"
#include "gui/events.hpp"
#include "gui/install_places.hpp"
#include "host/files.hpp"
#include "host/host.hpp"
#include "install/offline/archive_list.hpp"

namespace qob::gui {
namespace {

Result<OfflineArchiveInfo> archive_of_version(const std::string& version) {
  QOB_TRY(const auto archives, get_offline_archives());
  // The version must match exactly, and the first match is taken.
  const auto found = std::ranges::find(archives, version, &OfflineArchiveInfo::version);
  if (found == archives.end()) {
    return fail(translate("gui.simple_offline.no_archive_for_version",
                          {{"version", version}, {"platform", offline_platform_tag().value_or("unsupported")}}));
  }
  return *found;
}

void apply_drive_override(Settings& settings, std::string_view drive) {
  if (settings.path) {
    settings.path = normalize_drive_letter(settings.path->text(), drive);
  }
  for (auto* folder : {&settings.tool_install_folder_name, &settings.tool_download_folder_name}) {
    // A folder that is not set stays unset.
    if (*folder) {
      *folder = normalize_drive_letter(**folder, drive);
    }
  }
}

void restore_folders(Settings& settings, const Settings& saved) {
  // Puts back only what `apply_drive_override` changes, so other settings that change during the
  // installation are kept.
  settings.path = saved.path;
  settings.tool_install_folder_name = saved.tool_install_folder_name;
  settings.tool_download_folder_name = saved.tool_download_folder_name;
}

Result<void> install_on_drive(App& app, const Path& archive, std::string_view drive) {
  emit_log_message(app, MessageLevel::Info, translate("gui.simple_offline.using_drive", {{"drive", drive}}));
  const Settings saved = app.state.clone_settings();
  app.state.update_settings([&](Settings& settings) { apply_drive_override(settings, drive); });
  // Runs on failure too. It refers to `saved`, which is declared earlier and so still exists then.
  const ScopeExit restore(
      [&] { app.state.update_settings([&](Settings& settings) { restore_folders(settings, saved); }); });
  // The empty install path makes the installation use the path of the changed settings.
  return start_offline_installation(app, {archive.text()}, "");
}

}  // namespace

Strings get_available_drives() {
  Strings drives;
  // A and B are for diskettes, which take long to say that there is none.
  for (char letter = 'C'; on_windows() && letter <= 'Z'; ++letter) {
    if (exists(fmt::format("{}:\\", letter))) {
      drives.push_back(fmt::format("{}:", letter));
    }
  }
  return drives;
}

Result<std::string> start_simple_offline_setup(App& app, const std::string& version,
                                               const std::optional<std::string>& drive) {
  QOB_TRY(const auto archive, archive_of_version(version));
  QOB_TRY(const Path file, obtain_offline_archive(app, archive));
  // An absent drive and one of blanks both mean the settings' own folders. The view looks into
  // `drive`, which outlives it.
  const std::string_view chosen_drive = drive ? trim(*drive) : "";
  QOB_CHECK(chosen_drive.empty() ? start_offline_installation(app, {file.text()}, "")
                                 : install_on_drive(app, file, chosen_drive));
  return file.text();
}

}  // namespace qob::gui
