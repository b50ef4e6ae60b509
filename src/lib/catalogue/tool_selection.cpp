#include "catalogue/tool_selection.hpp"

#include "base/json.hpp"
#include "catalogue/platform.hpp"

namespace qob {

void to_json(Json& json, const ToolSelectionEntry& entry) {
  json = {{"name", entry.name}};
  if (entry.description) {
    json["description"] = *entry.description;
  }
  json["install"] = entry.install;
  json["editable"] = entry.editable;
  if (entry.supported_targets) {
    json["supported_targets"] = *entry.supported_targets;
  }
}

bool tool_has_platform_download(const Tool& tool, const std::string& platform_key) {
  return std::ranges::any_of(tool.versions,
                             [&](const auto& version) { return version.download_for(platform_key) != nullptr; });
}

bool tool_matches_targets(const Tool& tool, const Strings& targets) {
  if (!tool.supported_targets || contains(targets, "all")) {
    return true;
  }
  return std::ranges::any_of(*tool.supported_targets,
                             [&](const auto& target) { return target == "all" || contains(targets, target); });
}

Result<std::vector<ToolSelectionEntry>> get_selectable_tools(const ToolsFile& catalogue,
                                                             const std::optional<Strings>& targets) {
  QOB_TRY(const auto platform_key, get_platform_key().map_error(context("Platform error")));
  std::vector<ToolSelectionEntry> entries;
  for (const auto& tool : catalogue.tools) {
    const bool serves_targets = !targets || targets->empty() || tool_matches_targets(tool, *targets);
    if (serves_targets && tool.install != "never" && tool_has_platform_download(tool, platform_key)) {
      entries.push_back({.name = tool.name,
                         .description = tool.description,
                         .install = tool.install,
                         .supported_targets = tool.supported_targets,
                         .editable = tool.install == "on_request"});
    }
  }
  return entries;
}

}  // namespace qob
