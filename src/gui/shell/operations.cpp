#include "gui/shell/operations.hpp"

#include "base/json.hpp"
#include "base/version.hpp"
#include "gui/shell/access_list.hpp"
#include "gui/shell/window.hpp"

namespace qob::gui {

JsonRead read_json(const JsonNode& node, FileFilter& filter) {
  return JsonRecord("FileFilter").required("name", filter.name).required("extensions", filter.extensions).read(node);
}

namespace {

using Filters = std::optional<std::vector<FileFilter>>;

std::string version() {
  return std::string(program_version());
}

std::string identifier() {
  return "com.vantrel.qob.dev";
}

/// Null for no path, a list when several could be chosen, else the one path.
Json show_file_dialog(App& app, FileDialog dialog, const Filters& filters) {
  dialog.filters = filters.value_or(std::vector<FileFilter>());
  const auto paths = app.window->choose_paths(dialog);
  if (paths.empty()) {
    return nullptr;
  }
  return dialog.multiple ? Json(paths) : Json(paths.front());
}

Json open_dialog(App& app, std::optional<bool> multiple, std::optional<bool> directory, const Filters& filters) {
  const auto kind = directory.value_or(false) ? FileDialog::Kind::OpenFolder : FileDialog::Kind::OpenFile;
  return show_file_dialog(app, {.kind = kind, .multiple = multiple.value_or(false)}, filters);
}

Json save_dialog(App& app, const std::optional<std::string>& title, const std::optional<std::string>& default_path,
                 const Filters& filters) {
  return show_file_dialog(
      app, {.kind = FileDialog::Kind::Save, .title = title.value_or(""), .default_path = default_path.value_or("")},
      filters);
}

void message_dialog(App& app, const std::string& message) {
  app.window->show_message(message);
}

std::string join_path(const Strings& pieces) {
  Path path;
  for (const auto& piece : pieces) {
    path /= piece;
  }
  return path.text();
}

Result<std::string> last_component(const std::string& path) {
  auto name = Path(path).name();
  if (name.empty()) {
    return fail("The path {} has no last component", path);
  }
  return name;
}

Result<std::optional<std::string>> resolve_directory(const std::string& directory) {
  if (directory == "default_downloads") {
    return Settings::defaults().tool_download_folder_name;
  }
  if (directory == "default_tools") {
    return Settings::defaults().tool_install_folder_name;
  }
  return fail("Unknown directory {}", directory);
}

Result<void> open_address(App& app, const std::string& address) {
  QOB_CHECK(check_address(address));
  return app.window->open_outside(address);
}

}  // namespace

DesktopCommands shell_operations() {
  return {
      quick_command("plugin:app|version", version),
      quick_command("plugin:app|identifier", identifier),
      long_command("plugin:dialog|open", open_dialog, {"multiple", "directory", "filters"}),
      long_command("plugin:dialog|save", save_dialog, {"title", "defaultPath", "filters"}),
      long_command("plugin:dialog|message", message_dialog, {"message"}),
      quick_command("plugin:path|join", join_path, {"paths"}),
      quick_command("plugin:path|basename", last_component, {"path"}),
      quick_command("plugin:path|resolve_directory", resolve_directory, {"directory"}),
      quick_command("plugin:opener|open_url", open_address, {"url"}),
      quick_command("plugin:shell|open", open_address, {"path"}),
  };
}

}  // namespace qob::gui
