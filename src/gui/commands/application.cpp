/*
 * Answers the page's questions about the program and the computer, and takes its request to quit.
 * The handlers are small functions that the table at the end binds to the names the page calls.
 * Those that take the App share its state with the other commands.
 */
#include "base/json.hpp"
#include "base/version.hpp"
#include "gui/commands/command_table.hpp"
#include "host/system_facts.hpp"
#include "net/addresses.hpp"
#include "system/prerequisites/check.hpp"
#include "telemetry/envelope.hpp"

namespace qob::gui {
namespace {

/// The page looks for updates on the download server, which is only known at run time.
Json get_app_info() {
  return {{"version", program_version()}, {"download_server", addresses::download_server()}};
}

std::string get_operating_system() {
  const auto name = system_name();
  // The page always gets a usable name: an empty one or "Unknown" becomes "windows".
  return name.empty() || name == "Unknown" ? "windows" : name;
}

std::string get_system_arch() {
  const auto architecture = machine_architecture();
  return architecture.empty() ? "x86_64" : architecture;
}

// Reads the atomic flag that the installation commands set, so it takes no lock.
bool is_installing(App& app) {
  return app.state.is_installing;
}

// Only raises a flag; nothing is stopped or closed in here.
void quit_app(App& app) {
  app.exit_requested = true;
}

}  // namespace

DesktopCommands application_commands() {
  return {
      quick_command("get_prerequisites", get_required_prerequisites),
      quick_command("check_elevated_permissions", is_elevated),
      quick_command("get_app_info", get_app_info),
      quick_command("get_operating_system", get_operating_system),
      quick_command("cpu_count", cpu_count),
      quick_command("get_system_arch", get_system_arch),
      quick_command("get_system_info", cached_system_info),
      quick_command("is_installing", is_installing),
      quick_command("quit_app", quit_app),
  };
}

}  // namespace qob::gui
