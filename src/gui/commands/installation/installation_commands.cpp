/*
 * Binds the page's installation commands to the functions that carry them out. The five that
 * install or repair go through installation_command with a telemetry mode; the others list
 * archives and drives, delete an archive or look for incomplete installations.
 */
#include "base/json.hpp"
#include "gui/commands/command_table.hpp"
#include "gui/commands/installation/offline/offline_archives.hpp"
#include "gui/commands/installation/offline/offline_installation.hpp"
#include "gui/commands/installation/offline/simple_offline_setup.hpp"
#include "gui/commands/installation/online/installer_process.hpp"
#include "gui/commands/installation/online/simple_setup.hpp"
#include "gui/commands/installation/repair/repair.hpp"

namespace qob::gui {

DesktopCommands installation_commands() {
  using enum TelemetryMode;
  // The command table finds writing commands by these names. One that is renamed here but not in
  // its kWriting list loses the refusal in another user's home. The names in braces are the page's
  // argument names.
  return {
      installation_command("start_installation", Wizard, start_installer_process),
      installation_command("start_simple_setup", Simple, start_simple_setup),
      installation_command("start_simple_offline_setup", Simple, start_simple_offline_setup, {"version", "drive"}),
      installation_command("start_offline_installation", Offline, start_offline_installation,
                           {"archives", "installPath"}),
      installation_command("fix_installation", Fix, fix_installation, {"id", "extraTools", "extraFeatures"}),
      long_command("get_offline_archives", get_offline_archives),
      quick_command("get_available_drives", get_available_drives),
      quick_command("delete_offline_archive", delete_offline_archive, {"path"}),
      quick_command("check_incomplete_installations", check_incomplete_installations),
  };
}

}  // namespace qob::gui
