#include "gui/run_gui.hpp"

#include "gui/commands/command_table.hpp"
#include "gui/dispatch/dispatcher.hpp"
#include "gui/shell/access_list.hpp"
#include "gui/shell/operations.hpp"
#include "gui/shell/window.hpp"
#include "host/console.hpp"
#include "host/environment.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/log_file.hpp"
#include "host/processes/interrupt.hpp"
#include "registry/installation_places.hpp"
#include "telemetry/client.hpp"

namespace qob {

EmbeddedFiles icon_files();
/// Only the program itself holds them, so that nothing else waits for the page to be built.
EmbeddedFiles page_files();

namespace gui {
namespace {

constexpr int kStartFailed = 101;

/// Without a log the desktop face runs all the same.
void set_up_logging(log::Level console_level) {
  constexpr std::string_view kLevelNames[] = {"Trace", "Debug", "Info", "Warn", "Error"};
  const auto file = default_log_file("qob_gui.log", Path("logs") / "qob_gui.log");
  if (file && create_directories(file->parent()) && log_to_file(log::Level::Trace, *file)) {
    log::info("GUI logging initialized. File: {}, Console: {}", *file, kLevelNames[static_cast<int>(console_level)]);
  }
}

/// In another user's home the web view would make its files this process's user's, even in a folder that the owner
/// made, and keep the owner out of them: the page's data then lasts for this run only, in memory.
Path web_view_data_directory() {
  const auto data = local_data_directory();
  if (!data) {
    return {};
  }
  const Path folder = *data / "qob" / "webview";
  if (lies_in_another_users_home(folder)) {
    log::info("The page's data is kept for this run only: {} lies in another user's home", folder);
    return {};
  }
  return folder;
}

WindowOptions window_options() {
  return {.title = "QEV-ORVIK Installation Manager(QOB)",
          .width = 1200,
          .height = 1000,
          .icon = find_embedded(icon_files(), "qob.ico").value_or(""),
          .page = page_files(),
          .data_directory = web_view_data_directory(),
          .automated = environment_variable("QOB_WEBDRIVER") == "1"};
}

[[noreturn]] void stop_start_up(const std::string& reason) {
  log::error(reason);
  write_console(StandardStream::Errors, reason + "\n");
  exit_at_once(kStartFailed);
}

/// Returns when the window is gone and the last quick command has ended.
void serve_page(App& app, Window& window) {
  auto commands = command_table();
  std::ranges::move(shell_operations(), std::back_inserter(commands));
  Dispatcher dispatcher(app, std::move(commands), [&] { window.close(); });
  window.run([&](std::string_view message) {
    auto request = parse_request(message);
    if (!request) {
      log::warn("Ignoring a message of the page: {}", request.error());
    } else if (const auto allowed = check_access(request->command); !allowed) {
      window.post_to_page(reply_message(request->id, fail(allowed.error())));
    } else {
      dispatcher.dispatch_command(std::move(*request));
    }
  });
}

}  // namespace

void run_gui(std::optional<Settings> settings, log::Level console_level, bool telemetry_off, bool do_not_track) {
  set_up_logging(console_level);
  set_telemetry_enabled(!telemetry_off);
  // The window's libraries make their caches and settings in the home as they start, which this process's user would
  // then own and keep the owner out of.
  if (const auto home = check_home_is_this_users(); !home) {
    stop_start_up(home.error().message);
  }

  const auto opened = open_window(window_options());
  if (!opened) {
    stop_start_up(fmt::format("Failed to open the window: {}.", opened.error()));
  }
  Window& window = **opened;
  App app = {.state = AppState(settings ? std::move(*settings) : Settings::defaults()),
             .post_to_page = [&](std::string message) { window.post_to_page(std::move(message)); },
             .window = &window};
  if (const auto ready = setup_app(app, do_not_track); !ready) {
    stop_start_up(fmt::format("Failed to setup app: {}", ready.error()));
  }
  serve_page(app, window);
  close_app(app);
  // Long commands may still be using `app` and the window, and hold their claims: they end as an interrupt ends them.
  exit_ending_work(0);
}

}  // namespace gui
}  // namespace qob
