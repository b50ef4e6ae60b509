#pragma once

#include "gui/dispatch/command.hpp"

namespace qob::gui {

/// Every command of the page.
DesktopCommands command_table();

// Each group is defined beside the bodies of its commands.

DesktopCommands installation_commands();

DesktopCommands application_commands();

}  // namespace qob::gui
