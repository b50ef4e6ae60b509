#include "gui/commands/command_table.hpp"

#include <algorithm>

#include "registry/installation_places.hpp"

namespace qob::gui {
namespace {

/// The commands that write what the user keeps: installations, their entries and scripts, settings files, archives.
constexpr std::string_view kWriting[] = {
    "start_installation",
    "start_simple_setup",
    "start_simple_offline_setup",
    "start_offline_installation",
    "fix_installation",
    "rename_installation",
    "remove_installation",
    "purge_all_installations",
    "delete_offline_archive",
    "save_config",
    "write_text_file",
};

/// In a home of another user's, such a command is refused before it begins, as the command line refuses its own.
void refuse_in_another_users_home(DesktopCommand& command) {
  command.bind = [bind = std::move(command.bind)](const Request& request) -> Result<Call> {
    QOB_CHECK(check_home_is_this_users());
    return bind(request);
  };
}

}  // namespace

DesktopCommands command_table() {
  const auto groups = {
      installation_commands(),      application_commands(),       settings_commands(),          mirror_commands(),
      path_check_commands(),        framework_version_commands(), version_catalogue_commands(), prerequisite_commands(),
      installed_version_commands(), preference_commands(),        computer_commands(),
  };
  DesktopCommands table;
  for (const auto& group : groups) {
    table.insert(table.end(), group.begin(), group.end());
  }
  for (auto& command : table) {
    if (std::ranges::find(kWriting, command.name) != std::end(kWriting)) {
      refuse_in_another_users_home(command);
    }
  }
  return table;
}

}  // namespace qob::gui
