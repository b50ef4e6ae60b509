#include "gui/commands/command_table.hpp"

namespace qob::gui {

DesktopCommands command_table() {
  const auto groups = {
      installation_commands(),      application_commands(),       settings_commands(),          mirror_commands(),
      path_check_commands(),        framework_version_commands(), version_catalogue_commands(), prerequisite_commands(),
      installed_version_commands(), preference_commands(),        computer_commands(),
  };
  DesktopCommands table;
  for (const auto& group : groups) {
    table.insert(table.end(), group.begin(), group.end());
  }
  return table;
}

}  // namespace qob::gui
