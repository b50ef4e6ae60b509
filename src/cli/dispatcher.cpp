#include "cli/dispatcher.hpp"

#include <algorithm>

#include "base/translate.hpp"
#include "cli/commands/handlers.hpp"
#include "cli/grammar/command_line.hpp"
#include "cli/grammar/completions.hpp"
#include "cli/grammar/help_json.hpp"
#include "cli/logging.hpp"
#include "cli/terminal/output.hpp"
#include "host/environment.hpp"
#include "host/host.hpp"
#include "host/processes/sweep/dead_runs.hpp"
#include "host/system_facts.hpp"
#include "registry/installation_places.hpp"
#include "telemetry/client.hpp"
#include "telemetry/reports.hpp"

namespace qob::cli {
namespace {

struct Handler {
  std::string_view subcommand;
  Result<void> (*handle)(const Invocation&);
  /// Whether it writes what the user keeps, which in a home of another user's would be kept from its owner.
  bool writes = false;
  /// Whether it works on installations, where the programs of a run that died may still be at work.
  bool works = false;
};

constexpr Handler kHandlers[] = {
    {"install", handle_install, true, true},
    {"wizard", handle_wizard, true, true},
    {"fix", handle_fix, true, true},
    {"list", handle_list},
    {"list-tools", handle_list_tools},
    {"list-features", handle_list_features},
    {"select", handle_select, true},
    {"discover", handle_discover},
    {"remove", handle_remove, true, true},
    {"rename", handle_rename, true},
    {"run", handle_run},
    {"shell", handle_shell},
    {"purge", handle_purge, true, true},
    {"import", handle_import, true, true},
    {"install-drivers", handle_install_drivers},
};

Result<void> handle_help_json() {
  print_line(command_to_json(build_cli_command()));
  return {};
}

Result<void> handle_completions(const Invocation& invocation) {
  QOB_TRY(const auto script, completion_script(*invocation.arguments.text("shell"), finalised_cli_command()));
  print_line(trim_end(script));
  return {};
}

/// The desktop face sets up its own logging, and opens even when the settings cannot be built.
Result<void> handle_gui(const Cli& cli, const Invocation& invocation, const DesktopFace& run_gui) {
  print_line(translate("gui.running"));
  report_cli_invoked("gui");
  const auto settings = invocation.build_settings();
  run_gui(settings ? std::optional(*settings) : std::nullopt, level_of_verbosity(cli.verbose), invocation.telemetry_off,
          cli.do_not_track);
  return {};
}

void warn_when_elevated() {
  if (is_elevated()) {
    const auto* key = on_windows() ? "cli.running_as_elevated_windows" : "cli.running_as_elevated_posix";
    log::warn(try_translate("en", key).value_or(key));
    print_line(translate(key));
  }
}

Result<void> dispatch(const Cli& cli, const Invocation& invocation, const DesktopFace& run_gui) {
  const auto command = cli.command.value_or("gui");
  if (command == "gui") {
    return handle_gui(cli, invocation, run_gui);
  }
  if (command == "help-json") {
    return handle_help_json();
  }
  if (command == "completions") {
    return handle_completions(invocation);
  }
  if (const auto logging = setup_cli_logging(cli.verbose, cli.chosen_log_file()); !logging) {
    return fail(context("Failed to setup logging")(logging.error()));
  }
  warn_when_elevated();
  const auto handler = std::ranges::find(kHandlers, command, &Handler::subcommand);
  if (handler != std::end(kHandlers) && handler->writes) {
    QOB_CHECK(check_home_is_this_users());
  }
  report_cli_invoked(command);
  if (handler == std::end(kHandlers)) {
    return fail("Unknown subcommand: {}", command);
  }
  if (handler->works) {
    end_what_dead_runs_left();
  }
  return handler->handle(invocation);
}

}  // namespace

Result<void> run_cli(const Cli& cli, const std::optional<InstallSession>& parent_session, const DesktopFace& run_gui) {
  const Invocation invocation = {.arguments = cli.arguments,
                                 .telemetry_off = cli.do_not_track || opted_out_by_environment(),
                                 .parent_session = parent_session,
                                 .json_dir_override = cli.qev_orvik_json_path};
  set_telemetry_enabled(!invocation.telemetry_off);
  if (invocation.telemetry_off) {
    // An activation script runs `qob select`, which must keep quiet too.
    set_environment_variable("QOB_DO_NOT_TRACK", "true");
  }
  auto outcome = dispatch(cli, invocation, run_gui);
  if (parent_session) {
    report_missing_outcome(*parent_session);
  }
  return outcome;
}

}  // namespace qob::cli
