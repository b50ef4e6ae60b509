#pragma once

#include "gui/dispatch/command.hpp"

namespace qob::gui {

/// What the shell itself does for the page: dialogs, paths, outside addresses and the program's identity. They need
/// `App::window`. Subscribing to events is no command: scripts/bridge.js keeps that in the page.
DesktopCommands shell_operations();

}  // namespace qob::gui
