#include "gui/commands/desktop_programs.hpp"

#include "activation/commands.hpp"
#include "host/files.hpp"
#include "host/host.hpp"
#include "host/path_forms.hpp"
#include "host/processes/process.hpp"
#include "host/search_path.hpp"

namespace qob::gui {
namespace {

struct Terminal {
  std::string program;
  /// After it come a program and its arguments, each a word of its own.
  std::string run_option;
};

Result<void> start_silently(const std::string& program, const Strings& arguments) {
  QOB_CHECK(ChildHandle::spawn({.program = program,
                                .arguments = arguments,
                                .output = Stream::Null,
                                .errors = Stream::Null,
                                .outlives_program = true}));
  return {};
}

Result<void> open_with_xdg(const Path& path) {
  // An absolute path passes for neither an option nor an address, and a file would be opened instead of shown.
  QOB_TRY(const auto absolute, make_absolute_path(path));
  return start_silently("xdg-open", {(is_directory(absolute) ? absolute : absolute.parent()).text()});
}

Result<void> open_powershell(const Path& script) {
  QOB_CHECK(ChildHandle::spawn({
      .program = "powershell",
      .arguments = {"-NoLogo", "-NoProfile", "-ExecutionPolicy", "Bypass", "-NoExit", "-File", script.text()},
      .input = Stream::Inherit,
      .output = Stream::Inherit,
      .errors = Stream::Inherit,
      .console = ConsoleWindow::New,
      .outlives_program = true,
  }));
  return {};
}

Result<Terminal> find_terminal() {
  // The first two stand for whichever terminal the user prefers.
  const Terminal terminals[] = {
      {"xdg-terminal-exec", "--"}, {"x-terminal-emulator", "-e"}, {"gnome-terminal", "--"}, {"ptyxis", "--"},
      {"konsole", "-e"},           {"xfce4-terminal", "-x"},      {"alacritty", "-e"},      {"xterm", "-e"},
  };
  for (const auto& terminal : terminals) {
    if (!find_programs(terminal.program).empty()) {
      return terminal;
    }
  }
  return fail("no terminal program was found");
}

Result<void> open_terminal_emulator(const Path& script) {
  QOB_TRY(const auto terminal, find_terminal());
  // A terminal may start its program in any directory.
  QOB_TRY(const auto absolute, make_absolute_path(script));
  Strings arguments = interactive_shell_arguments(absolute);
  arguments.insert(arguments.begin(), terminal.run_option);
  return start_silently(terminal.program, arguments);
}

}  // namespace

Result<void> open_file_manager(const Path& path) {
  return on_windows() ? start_silently("explorer", {"/select,", path.text()})
                            .map_error(context("Failed to open folder with explorer"))
                      : open_with_xdg(path).map_error(context("Failed to open folder with xdg-open"));
}

Result<void> open_terminal(const Path& script) {
  return on_windows() ? open_powershell(script).map_error(context("Failed to open PowerShell"))
                      : open_terminal_emulator(script).map_error(context("Failed to open a terminal"));
}

}  // namespace qob::gui
