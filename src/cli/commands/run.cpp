#include "base/log.hpp"
#include "base/translate.hpp"
#include "cli/commands/handlers.hpp"
#include "registry/installed_versions.hpp"
#include "registry/running.hpp"

namespace qob::cli {
namespace {

/// The identifier that was given, whether it names anything or not; else that of the selected installation.
Result<std::string> resolve_installation_for_command(const Invocation& invocation) {
  if (const auto given = invocation.arguments.text("orvik")) {
    return *given;
  }
  const auto selected = get_selected_version(invocation.installations_file_override());
  if (!selected) {
    return fail(translate("cli.no_orvik_specified_no_selected"));
  }
  log::info(translate("cli.using_selected_orvik", {{"orvik", selected->name}}));
  return selected->id;
}

}  // namespace

Result<void> handle_run(const Invocation& invocation) {
  QOB_TRY(const auto identifier, resolve_installation_for_command(invocation));
  QOB_TRY(const auto exit_code, run_command_in_installation(identifier, *invocation.arguments.text("command"),
                                                            invocation.installations_file_override()));
  return exit_code == 0 ? Result<void>() : fail(translate("run.command_failed"));
}

Result<void> handle_shell(const Invocation& invocation) {
  QOB_TRY(const auto identifier, resolve_installation_for_command(invocation));
  log::info(translate("shell.starting", {{"orvik", identifier}}));
  QOB_TRY(const auto exit_code, open_shell_in_installation(identifier, invocation.installations_file_override()));
  return exit_code == 0 ? Result<void>() : fail(translate("shell.command_failed"));
}

}  // namespace qob::cli
