#include "gui/commands/command_table.hpp"

namespace qob::gui {

DesktopCommands command_table() {
  const auto groups = {
      installation_commands(),
      application_commands(),
  };
  DesktopCommands table;
  for (const auto& group : groups) {
    table.insert(table.end(), group.begin(), group.end());
  }
  return table;
}

}  // namespace qob::gui
