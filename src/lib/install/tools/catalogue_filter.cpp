/*
 * Decides which tools stay in a catalogue. `force_build_tools` has to run before
 * `narrow_catalogue`, which keeps its tools only by the "always" mark.
 */
#include "install/tools/catalogue_filter.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"

namespace qob {

void force_build_tools(ToolsFile& catalogue) {
  for (auto& tool : catalogue.tools) {
    if (contains(tool.name, "clang") || contains(tool.name, "ninja")) {
      tool.install = "always";
      log::debug("{}: {}", translate("wizard.tools_json.modify_clang"), tool.name);
    }
  }
}

const Strings* chosen_tools(const Settings& settings, const std::string& version) {
  const auto& lists = settings.orvik_tools_per_version;
  // The pointer leads into `settings`, so it is good only while that object lives and its lists
  // are not changed.
  return lists && lists->contains(version) ? &lists->at(version) : nullptr;
}

void narrow_catalogue(ToolsFile& catalogue, const Settings& settings, const std::string& version) {
  const Strings* chosen = chosen_tools(settings, version);
  std::erase_if(catalogue.tools, [&](const Tool& tool) {
    // Without a choice, only the "always" tools stay. An empty choice has the same effect but is
    // logged.
    return tool.install != "always" && !(chosen && contains(*chosen, tool.name));
  });
  if (chosen) {
    log::info("Filtered to {} tools based on user selection for {}", catalogue.tools.size(), version);
  }
}

}  // namespace qob
