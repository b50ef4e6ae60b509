// What the page cannot do from inside its web view: reach files, other programs, drivers and other servers.

#include "base/json.hpp"
#include "base/log.hpp"
#include "gui/commands/command_table.hpp"
#include "gui/commands/desktop_programs.hpp"
#include "gui/events.hpp"
#include "host/files.hpp"
#include "net/http.hpp"
#include "system/drivers/install.hpp"

namespace qob::gui {
namespace {

// A missing folder is no failed command: the page gets an empty string, and the reason as a log
// message.
std::string get_logs_folder(App& app) {
  if (const auto folder = get_log_directory()) {
    return folder->text();
  }
  constexpr std::string_view kMessage = "Error getting log folder";
  emit_log_message(app, MessageLevel::Error, kMessage);
  log::error(kMessage);
  return "";
}

// The command table lists this command among the writing ones, so in another user's home it is
// refused before this body runs.
Result<void> write_text_file(const std::string& path, const std::string& content) {
  QOB_CHECK(replace_file(path, content).map_error(context("Failed to write to file {}", path)));
  log::info("Successfully wrote to file: {}", path);
  return {};
}

/// The offline archives that lie beside the program.
Result<Strings> scan_for_archives(App& app) {
  // app.executable holds either the path or the error from looking it up. The log gets the cause,
  // the page only the short text.
  if (!app.executable) {
    log::error("Failed to get current executable path: {}", app.executable.error());
    return fail("Failed to get current executable path");
  }
  const Path folder = app.executable->parent();
  QOB_TRY(const auto entries, list_directory(folder));
  Strings archives;
  for (const auto& entry : entries) {
    // The extension is compared without its dot: "a.zst" is listed, "a.zst.part" is not. The page
    // gets paths that include the folder, not bare names.
    if (const Path path = folder / entry.name; path.extension() == "zst") {
      archives.push_back(path.text());
    }
  }
  return archives;
}

// Returns nothing, so a file manager that does not start shows up in the log alone.
void show_in_folder(const std::string& path) {
  if (const auto opened = open_file_manager(path); !opened) {
    log::error(opened.error().message);
  }
}

// The script is checked first because a terminal can start well without it, and the error would
// then appear only inside its window. The result is true or an error, never false.
Result<bool> open_terminal_with_script(const std::string& script) {
  if (!exists(script)) {
    return fail("Script not found: {}", script);
  }
  QOB_CHECK(open_terminal(script));
  return true;
}

Result<void> install_drivers() {
  log::info("Installing drivers...");
  // The context is added before the result is examined, so the log and the page get the same
  // message.
  const auto installed = install_windows_drivers().map_error(context("Failed to install drivers"));
  if (installed) {
    log::info("Drivers installed successfully.");
  } else {
    log::error(installed.error().message);
  }
  return installed;
}

// A failed request and a body that is no JSON are separate errors; only the second carries the
// decoding context.
Result<Json> fetch_json_from_url(const std::string& url) {
  QOB_TRY(const auto text, fetch_text({.url = url}));
  return parse_json(text).map_error(context("error decoding response body"));
}

}  // namespace

// The two commands that install drivers or wait for a server are long ones, the rest are quick.
// The names in braces are the page's argument names, in the order of the handler's parameters.
DesktopCommands computer_commands() {
  return {
      quick_command("get_logs_folder", get_logs_folder),
      quick_command("write_text_file", write_text_file, {"path", "content"}),
      quick_command("scan_for_archives", scan_for_archives),
      quick_command("show_in_folder", show_in_folder, {"path"}),
      quick_command("open_terminal_with_script", open_terminal_with_script, {"scriptPath"}),
      long_command("install_drivers", install_drivers),
      long_command("fetch_json_from_url", fetch_json_from_url, {"url"}),
  };
}

}  // namespace qob::gui
