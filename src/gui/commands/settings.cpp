#include "base/composition.hpp"
#include "base/json.hpp"
#include "base/log.hpp"
#include "base/translate.hpp"
#include "catalogue/version_names.hpp"
#include "gui/commands/command_table.hpp"
#include "gui/commands/installed_versions.hpp"
#include "gui/events.hpp"
#include "host/files.hpp"
#include "host/path_forms.hpp"
#include "registry/installation_places.hpp"
#include "registry/installed_versions.hpp"
#include "settings/debug_form.hpp"

namespace qob::gui {
namespace {

/// A setting that the page stores as it comes.
template <class T>
struct PlainField {
  using Value = T;

  std::optional<Value> Settings::*member;
  /// What the log calls it.
  std::string_view label;
  std::string_view updated_key;
};

constexpr PlainField kCleanup = {&Settings::cleanup, "cleanup", "gui.settings.cleanup_updated"};
constexpr PlainField kTargets = {&Settings::target, "targets", "gui.settings.targets_updated"};
constexpr PlainField kVersions = {&Settings::orvik_versions, "ORVIK versions", "gui.settings.orvik_versions_updated"};
constexpr PlainField kInstallFolder = {&Settings::tool_install_folder_name, "tool install folder name",
                                       "gui.settings.tool_install_folder_name_updated"};
constexpr PlainField kDownloadFolder = {&Settings::tool_download_folder_name, "tool download folder name",
                                        "gui.settings.tool_download_folder_name_updated"};
constexpr PlainField kSelectedTools = {&Settings::orvik_tools_per_version, "selected tools per version",
                                       "gui.settings.tools_updated"};
constexpr PlainField kSelectedFeatures = {&Settings::orvik_features_per_version, "selected features per version",
                                          "gui.settings.features_updated"};

template <const auto& kField>
using ValueOf = typename std::remove_cvref_t<decltype(kField)>::Value;

template <const auto& kField>
Json get_field(App& app) {
  return (app.state.clone_settings().*kField.member).value_or(ValueOf<kField>());
}

template <const auto& kField>
void set_field(App& app, const ValueOf<kField>& value) {
  if constexpr (std::is_same_v<ValueOf<kField>, std::string>) {
    log::info("Setting {}: {}", kField.label, value);
  } else {
    log::info("Setting {}: {}", kField.label, debug_form(value));
  }
  app.state.update_settings([&](Settings& settings) { settings.*kField.member = value; });
  emit_log_message(app, MessageLevel::Info, translate(kField.updated_key));
}

/// The versions become folders and script names, in the form in which they are stored, as an installation checks them.
/// Where they lie is known only once the installation starts, which checks that too.
Result<void> set_versions(App& app, const Strings& given) {
  InstallationsBeside beside{.installed = load_installations(installations_file_path(app)).value_or(Installations())};
  const Strings installed = names_of(beside.installed);
  Strings versions;
  for (const auto& version : given) {
    const std::string name = composed(version);
    QOB_CHECK(check_new_version_name(name, {.of_the_run = versions, .installed = installed}));
    QOB_CHECK(check_scripts_lie_apart(name, beside));
    versions.push_back(name);
    beside.of_the_run.push_back({.name = name});
  }
  set_field<kVersions>(app, versions);
  return {};
}

std::string get_installation_path(App& app) {
  const auto path = app.state.clone_settings().path;
  return path && is_valid_utf8(path->text()) ? path->text() : "";
}

Result<void> set_installation_path(App& app, const std::string& path) {
  log::info("Setting installation path: {}", path);
  const auto absolute = make_absolute_path(path);
  if (!absolute) {
    const auto message = translate("gui.settings.failed_to_set_installation_path", {{"error", absolute.error()}});
    emit_log_message(app, MessageLevel::Error, message);
    return fail(absolute.error().reworded(message));
  }
  app.state.update_settings([&](Settings& settings) { settings.path = *absolute; });
  emit_log_message(app, MessageLevel::Info, translate("gui.settings.installation_path_updated"));
  return {};
}

Result<Json> get_settings(App& app) {
  return app.state.clone_settings().to_json();
}

Result<void> save_config(App& app, const std::string& path) {
  auto settings = app.state.clone_settings();
  settings.config_file_save_path = path;
  const auto saved = settings.save_to_file();
  if (!saved) {
    emit_log_message(app, MessageLevel::Error, translate("gui.settings.save_config_error"));
  }
  return saved;
}

/// The file is read before the settings are locked, since it may lie on a slow share.
Result<void> merge_settings_file(App& app, const Path& file) {
  QOB_TRY(const auto text, read_text_file(file));
  Result<void> merged;
  app.state.update_settings([&](Settings& settings) {
    Settings loaded = settings;
    merged = loaded.load_from_toml(text).and_then([&] { return loaded.settle_version_names(); });
    if (merged) {
      settings = std::move(loaded);
    }
  });
  return merged;
}

Result<void> load_settings(App& app, const std::string& path) {
  const auto merged = merge_settings_file(app, path);
  if (merged) {
    emit_log_message(app, MessageLevel::Info, translate("gui.settings.loaded_successfully", {{"path", path}}));
  } else {
    log::error("settings failed to load: {}", merged.error());
    emit_log_message(app, MessageLevel::Error, translate("gui.settings.failed_to_load", {{"path", path}}));
  }
  return merged;
}

void reset_settings_to_default(App& app) {
  app.state.reset_settings();
  log::info("Settings reset to default values");
}

}  // namespace

DesktopCommands settings_commands() {
  return {
      quick_command("get_settings", get_settings),
      quick_command("save_config", save_config, {"path"}),
      quick_command("load_settings", load_settings, {"path"}),
      quick_command("reset_settings_to_default", reset_settings_to_default),
      quick_command("get_installation_path", get_installation_path),
      quick_command("set_installation_path", set_installation_path, {"path"}),
      quick_command("get_cleanup", get_field<kCleanup>),
      quick_command("set_cleanup", set_field<kCleanup>, {"cleanup"}),
      quick_command("set_targets", set_field<kTargets>, {"targets"}),
      quick_command("set_versions", set_versions, {"versions"}),
      quick_command("get_tool_install_folder_name", get_field<kInstallFolder>),
      quick_command("set_tool_install_folder_name", set_field<kInstallFolder>, {"name"}),
      quick_command("get_tool_download_folder_name", get_field<kDownloadFolder>),
      quick_command("set_tool_download_folder_name", set_field<kDownloadFolder>, {"name"}),
      quick_command("get_selected_tools_per_version", get_field<kSelectedTools>),
      quick_command("set_selected_tools_per_version", set_field<kSelectedTools>, {"toolsMap"}),
      quick_command("get_selected_features_per_version", get_field<kSelectedFeatures>),
      quick_command("set_selected_features_per_version", set_field<kSelectedFeatures>, {"featuresMap"}),
  };
}

}  // namespace qob::gui
