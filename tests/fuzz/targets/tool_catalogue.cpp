/*
 * Parses arbitrary text as a tool catalogue and checks the names and versions of the downloads
 * chosen for one platform.
 */
#include "catalogue/tool_downloads.hpp"
#include "catalogue/tools_loading.hpp"
#include "fuzzing.hpp"

namespace qob::fuzz {

void try_input(std::string_view input) {
  const auto catalogue = parse_tools_file(input);
  if (!catalogue) {
    return;
  }
  const auto downloads =
      get_tools_to_download(apply_platform_overrides(*catalogue, "linux-amd64"), {"all"}, "https://mirror.example");
  // A selection that fails counts as an empty map and passes.
  for (const auto& [name, tool] : downloads.value_or(ToolDownloadMap())) {
    require(is_plain_name(name) && is_plain_name(tool.version), "a tool's folder lies inside the tools folder");
  }
}

}  // namespace qob::fuzz
