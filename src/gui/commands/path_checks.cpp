#include "base/translate.hpp"
#include "catalogue/checkout.hpp"
#include "gui/commands/command_table.hpp"
#include "gui/events.hpp"
#include "gui/install_places.hpp"

namespace qob::gui {
namespace {

bool is_path_orvik_directory(const std::string& path) {
  return is_valid_orvik_directory(path);
}

bool is_path_empty_or_nonexistent_command(App& app, const std::string& path, const std::optional<Strings>& versions) {
  const auto chosen = versions ? versions : app.state.clone_settings().orvik_versions;
  if (!chosen) {
    emit_log_message(app, MessageLevel::Error, translate("gui.settings.no_orvik_versions_selected"));
  }
  return is_path_empty_or_nonexistent(path, chosen.value_or(Strings()));
}

}  // namespace

DesktopCommands path_check_commands() {
  return {
      long_command("is_path_orvik_directory", is_path_orvik_directory, {"path"}),
      long_command("is_path_empty_or_nonexistent_command", is_path_empty_or_nonexistent_command, {"path", "versions"}),
  };
}

}  // namespace qob::gui
