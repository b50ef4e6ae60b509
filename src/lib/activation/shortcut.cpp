/*
 * Makes an installation startable from the desktop. On Windows it writes an icon, runs a
 * PowerShell script that creates the shortcut, and adds a terminal profile that uses the same
 * icon; elsewhere it writes one executable desktop entry. File names come from the scripts' own
 * name where there is one, so that two installations of the same version do not overwrite each
 * other's shortcut.
 */
#include "activation/shortcut.hpp"

#include "activation/commands.hpp"
#include "activation/desktop_entry.hpp"
#include "activation/script_names.hpp"
#include "activation/templates.hpp"
#include "activation/terminal_profile.hpp"
#include "base/embedded.hpp"
#include "base/log.hpp"
#include "base/quoting.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/processes/command_executor.hpp"
#include "settings/version_paths.hpp"

namespace qob {

// Declared outside the unnamed namespace below, since a declaration inside it would name a
// different function with internal linkage.
EmbeddedFiles icon_files();

namespace {

constexpr std::string_view kIconName = "qob.ico";

Result<Path> write_icon() {
  const auto home = home_directory();
  if (!home) {
    return fail("Failed to get the user's profile folder");
  }
  Path icon = *home / "Icons" / kIconName;
  // The file is replaced only if its directory could be made, and a failure of either step gets
  // the same message. `value()` relies on the icon being embedded under `kIconName`.
  QOB_CHECK(ensure_path(icon.parent())
                .and_then([&] { return replace_file(icon, find_embedded(icon_files(), kIconName).value()); })
                .map_error(context("Unable to write file")));
  return icon;
}

Result<void> run_powershell_script(std::string_view script) {
  QOB_TRY(const auto run, CommandExecutor::run_script(script));
  // The output of a process can hold any bytes, so it is made valid UTF-8 before it goes into a
  // log or an error.
  const std::string errors = to_valid_utf8(run.errors);
  if (!run.success()) {
    log::error("PowerShell script failed with status: exit code: {}", run.status);
    log::error("stderr: {}", errors);
    return fail("PowerShell script failed: {}", errors);
  }
  log::trace("stdout: {}", to_valid_utf8(run.output));
  // A script that succeeds may still have written to stderr; that is kept for tracing and does not
  // count as a failure.
  log::trace("stderr: {}", errors);
  return {};
}

/// The name in the file name of a shortcut.
std::string shortcut_name(std::string_view version_name, std::string_view scripts_name) {
  return flat_name(scripts_name.empty() ? version_name : scripts_name);
}

Result<void> create_desktop_shortcut(const Path& profile, std::string_view version_name,
                                     std::string_view scripts_name) {
  // The details go to the log here, and the caller gets a short error without the script's output.
  if (const auto run = run_powershell_script(shortcut_script(profile, version_name, scripts_name)); !run) {
    log::error("Failed to execute PowerShell script: {}", run.error());
    return fail("Failed to execute PowerShell script");
  }
  return {};
}

}  // namespace

Result<void> create_shortcut_and_profiles(const Path& profile, std::string_view version_name,
                                          std::string_view scripts_name) {
  // The icon comes first because the terminal profile needs its path. Each step runs only if the
  // one before it succeeded, so a failed shortcut also means that no terminal profile is added.
  QOB_TRY(const Path icon, write_icon());
  QOB_CHECK(create_desktop_shortcut(profile, version_name, scripts_name));
  return add_windows_terminal_profile(profile, version_name, icon, scripts_name);
}

// The inner quoting makes the path one word for the PowerShell that the shortcut starts; the outer
// escaping protects those quotes inside this script's string. Swapping the two would break paths
// with special characters.
std::string shortcut_script(const Path& profile, std::string_view version_name, std::string_view scripts_name) {
  // The path is read twice: by this script, and by the PowerShell that the shortcut starts.
  return with_windows_line_ends(
      render_template("shortcut.ps1", {{"custom_profile_filename", escape_powershell(quote_powershell(profile.text()))},
                                       {"name", escape_powershell(shortcut_name(version_name, scripts_name))}}));
}

Result<void> create_desktop_entry(const Path& desktop, const Path& script, std::string_view version_name,
                                  std::string_view scripts_name) {
  // The file name uses the flattened name, while the entry itself shows the full version name with
  // its mark.
  const Path file = desktop / fmt::format("ORVIK_{}.desktop", shortcut_name(version_name, scripts_name));
  const std::string entry = render_desktop_entry(shown_installation_name(version_name, scripts_name),
                                                 interactive_shell_arguments(script), desktop);
  // The entry has to be written before its mode is set, since the mode belongs to the file that is
  // there. With 0755 the owner may write, and everyone may read and start it.
  QOB_CHECK(replace_file(file, entry).map_error(context("Unable to write file")));
  // Desktops start only entries that are executable.
  return set_mode(file, 0755);
}

}  // namespace qob
