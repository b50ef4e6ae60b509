#include "gui/commands/command_table.hpp"

namespace qob::gui {

DesktopCommands installation_commands() {
  return {};
}

}  // namespace qob::gui
