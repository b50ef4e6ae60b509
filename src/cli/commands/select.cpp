#include "base/translate.hpp"
#include "cli/commands/handlers.hpp"
#include "cli/commands/installation_choice.hpp"
#include "cli/terminal/output.hpp"
#include "registry/installed_versions.hpp"

namespace qob::cli {
namespace {

/// `say` gets each line, and `quote` stands on both sides of the script's path.
template <class Say>
Result<void> select_and_explain(std::string_view identifier, std::string_view name, const std::optional<Path>& file,
                                Say say, std::string_view quote) {
  QOB_CHECK(select_orvik_version(identifier, file));
  say(translate("select.success", {{"version", name}}));
  const auto selected = get_selected_version(file);
  if (!selected) {
    log::warn(translate("select.unable_to_get_selected"));
    return {};
  }
  say(translate("wizard.separator.line"));
  say(translate("cli.select.activation_instructions"));
  say(fmt::format(". {0}{1}{0}", quote, printable(selected->activation_script.value_or(""))));
  say(translate("wizard.separator.line"));
  return {};
}

}  // namespace

Result<void> handle_select(const Invocation& invocation) {
  const auto file = invocation.installations_file_override();
  QOB_CHECK(require_installations_file(file));
  if (const auto version = invocation.arguments.text("version")) {
    return select_and_explain(*version, *version, file, log::info, "");
  }
  QOB_TRY(const auto installations, load_installations_to_change(file));
  if (installations.empty()) {
    log::warn(translate("select.no_versions"));
    return {};
  }
  print_line(translate("select.available_title"));
  QOB_TRY(const auto chosen, choose_installation("select.prompt", installations));
  return select_and_explain(chosen.id, chosen.name, file, print_line, "\"");
}

}  // namespace qob::cli
