#include "base/quoting.hpp"
#include "base/translate.hpp"
#include "cli/commands/handlers.hpp"
#include "cli/commands/installation_choice.hpp"
#include "cli/terminal/output.hpp"
#include "host/host.hpp"
#include "registry/installed_versions.hpp"

namespace qob::cli {
namespace {

/// In the quoting of the shell that the activation scripts are written for, so that each command works as typed.
std::string quoted(std::string_view text) {
  return on_windows() ? quote_powershell(text) : quote_shell(text);
}

std::string repair_command(const OrvikInstallation& installation, const Invocation& invocation) {
  std::string command = fmt::format("qob fix -p {}", quoted(installation.path));
  if (invocation.json_dir_override) {
    command += fmt::format(" --qev-orvik-json-path {}", quoted(*invocation.json_dir_override));
  }
  return command;
}

/// `say` gets each line.
template <class Say>
Result<void> select_and_explain(std::string_view identifier, std::string_view name, const Invocation& invocation,
                                Say say) {
  const auto file = invocation.installations_file_override();
  QOB_CHECK(select_orvik_version(identifier, file));
  say(translate("select.success", {{"version", name}}));
  const auto selected = get_selected_version(file);
  if (!selected) {
    log::warn(translate("select.unable_to_get_selected"));
    return {};
  }
  say(translate("wizard.separator.line"));
  // An unfinished installation has no environment yet, and perhaps no script.
  if (selected->status != InstallationStatus::Finished) {
    say(translate("select.unfinished", {{"name", selected->name}, {"command", repair_command(*selected, invocation)}}));
  } else {
    say(translate("cli.select.activation_instructions"));
    say(fmt::format(". {}", printable(quoted(selected->activation_script.value_or("")))));
  }
  say(translate("wizard.separator.line"));
  return {};
}

}  // namespace

Result<void> handle_select(const Invocation& invocation) {
  if (const auto version = invocation.arguments.text("version")) {
    QOB_CHECK(require_installations_file(invocation.installations_file_override()));
    return select_and_explain(*version, *version, invocation, log::info);
  }
  QOB_TRY(const auto installations,
          load_installations_to_change(invocation.installations_file_override()).map_error([](Error cause) {
            log_unreadable_installations(log::Level::Error, cause);
            return cause;
          }));
  if (installations.empty()) {
    log::warn(translate("select.no_versions"));
    return {};
  }
  print_line(translate("select.available_title"));
  QOB_TRY(const auto chosen, choose_installation("select.prompt", installations));
  return select_and_explain(chosen.id, chosen.name, invocation, print_line);
}

}  // namespace qob::cli
