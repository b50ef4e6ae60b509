#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "catalogue/tools_file.hpp"

namespace qob {

/// A tool as the user is offered it.
struct ToolSelectionEntry {
  std::string name;
  std::optional<std::string> description;
  std::string install;
  std::optional<Strings> supported_targets;
  /// Whether the user may switch the tool on or off.
  bool editable = false;
};

/// An absent value is left out.
void to_json(nlohmann::ordered_json& json, const ToolSelectionEntry& entry);

/// Whether any of the tool's versions can be downloaded for the platform.
bool tool_has_platform_download(const Tool& tool, const std::string& platform_key);

/// "all" matches on either side, and a tool that has no list of targets matches always.
bool tool_matches_targets(const Tool& tool, const Strings& targets);

/// The tools that this host can download and that are not marked "never", in their order. Absent or empty `targets`
/// filter nothing out.
Result<std::vector<ToolSelectionEntry>> get_selectable_tools(const ToolsFile& catalogue,
                                                             const std::optional<Strings>& targets);

}  // namespace qob
