#pragma once

#include "gui/dispatch/command.hpp"

namespace qob::gui {

/// Every command of the page.
DesktopCommands command_table();

// Each group is defined beside the bodies of its commands.

DesktopCommands installation_commands();
DesktopCommands application_commands();
DesktopCommands settings_commands();
DesktopCommands mirror_commands();
DesktopCommands path_check_commands();
DesktopCommands framework_version_commands();
DesktopCommands version_catalogue_commands();
DesktopCommands prerequisite_commands();
DesktopCommands installed_version_commands();
DesktopCommands preference_commands();
DesktopCommands computer_commands();

}  // namespace qob::gui
