#include "cli/wizard/questions/tools.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "catalogue/tool_selection.hpp"
#include "catalogue/tools_loading.hpp"
#include "cli/terminal/output.hpp"
#include "cli/wizard/questions/checklist.hpp"
#include "cli/wizard/questions/question_rule.hpp"
#include "install/tools/catalogue_filter.hpp"
#include "install/tools/qemu.hpp"

namespace qob::cli {
namespace {

using Entries = std::vector<ToolSelectionEntry>;

constexpr std::string_view kNoTools = "No tools available for selection";

Entries marked(std::string_view install, Entries entries) {
  std::erase_if(entries, [&](const ToolSelectionEntry& entry) { return entry.install != install; });
  return entries;
}

Strings required_and(const Strings& names, Entries offered) {
  std::erase_if(offered, [&](const auto& entry) { return entry.install != "always" && !contains(names, entry.name); });
  return names_of(offered);
}

Result<Strings> ask_additional_tools(const Entries& offered) {
  const Entries required = marked("always", offered);
  const Entries optional = marked("on_request", offered);
  if (required.empty() && optional.empty()) {
    return fail(kNoTools);
  }
  if (optional.empty()) {
    log::info("No optional tools available. Using {} required tools.", required.size());
    return Strings();
  }
  print_line("\nRequired tools (will be installed automatically):");
  for (const auto& tool : required) {
    print_line(fmt::format("  [*] {} - {}", printable(tool.name), printable(tool.description.value_or(""))));
  }
  print_line();
  return ask_checklist("Select additional tools to install (Space to toggle, Enter to confirm)", optional);
}

Result<Strings> select_tools(const ToolsFile& catalogue, const Settings& settings,
                             const std::optional<Strings>& listed) {
  QOB_TRY(const auto offered, get_selectable_tools(catalogue, settings.target));
  if (offered.empty()) {
    return fail(kNoTools);
  }
  if (listed) {
    return required_and(*listed, offered);
  }
  if (is_interactive(settings)) {
    QOB_TRY(const auto additional, ask_additional_tools(offered));
    return required_and(additional, offered);
  }
  log::info("Non-interactive mode: selecting all tools by default (QEMU excluded)");
  Strings names = names_of(offered);
  std::erase_if(names, is_qemu_tool);
  return names;
}

Result<Strings> select_from_remote_catalogue(const Settings& settings, const std::string& version) {
  const auto listed = settings.tools_for_version(version);
  auto catalogue = fetch_tools_file(get_tools_json_url(settings.repo_stub, version, settings.orvik_mirror));
  if (!catalogue) {
    log::warn("{}: {}. {}", translate("wizard.tools.read_failure"), catalogue.error(),
              translate("wizard.tools.selection_unavailable"));
    return listed.value_or(Strings());
  }
  force_build_tools(*catalogue);
  return select_tools(*catalogue, settings, listed);
}

}  // namespace

Result<Strings> choose_tools(Settings& settings, const std::string& version) {
  QOB_TRY(auto names, settings.use_local_archive ? Strings() : select_from_remote_catalogue(settings, version));
  log::debug("{}: {}", translate("wizard.tools.selected"), join(names, ", "));
  if (!names.empty()) {
    set_list_for_version(settings.orvik_tools_per_version, version, names);
  }
  return names;
}

}  // namespace qob::cli
