#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "gui/app_settings.hpp"
#include "gui/app_state.hpp"
#include "host/folders.hpp"

namespace qob::gui {

class Window;

/// All that a command can reach. Any thread may use it, and it lives until the process ends.
struct App {
  AppState state;
  AppSettingsStore app_settings;
  /// Queues one encoded message for the page, behind those that were queued before, and does not wait for the page.
  std::function<void(std::string message)> post_to_page;
  /// For the operations of the shell alone: the commands also run without a window.
  Window* window = nullptr;
  /// The qob program, which is also the installer child.
  Result<Path> executable = current_executable();
  /// Ends the application once the quick command that set it has replied.
  std::atomic<bool> exit_requested = false;
};

/// Prepares the installations file and the app settings, before the first command. `do_not_track` is stored as the
/// user's choice. Fails only when the user has no configuration folder.
Result<void> setup_app(App& app, bool do_not_track);

/// The last step of the process: reports an installation that is cut off, and gives the telemetry a moment to leave.
void close_app(App& app);

}  // namespace qob::gui
