#include "catalogue/tool_exports.hpp"

#include <set>

#include "base/log.hpp"
#include "host/files.hpp"
#include "host/path_syntax.hpp"

namespace qob {
namespace {

struct InstalledTool {
  const Tool* tool;
  Path directory;
};

std::vector<InstalledTool> installed_tools(const std::vector<Tool>& tools, const ToolDownloadMap& downloads,
                                           const Path& install_directory) {
  std::vector<InstalledTool> installed;
  for (const auto& [name, chosen] : downloads) {
    if (const auto* tool = find_tool(tools, name)) {
      installed.push_back({tool, tool_directory(install_directory, name, chosen.version)});
    }
  }
  return installed;
}

bool can_be_exported(const Path& directory) {
  const auto status = file_status(directory);
  if (!status && status.error().kind == ErrorKind::NotFound) {
    log::warn("Export path does not exist: {}", directory);
  } else if (!status) {
    log::error("Error checking export path: {}", status.error());
  }
  return status.has_value();
}

}  // namespace

std::vector<Path> export_directories(const Tool& tool, const Path& directory) {
  std::vector<Path> directories;
  for (const auto& components : tool.export_paths) {
    auto& exported = directories.emplace_back(directory);
    for (const auto& component : components) {
      exported /= component;
    }
    if (!components.empty() && components.back().empty()) {
      exported = exported.text() + name_separators().front();
    }
  }
  return directories;
}

Variables get_tools_export_vars(const std::vector<Tool>& tools, const ToolDownloadMap& downloads,
                                const Path& install_directory) {
  Variables variables;
  Strings shown;
  for (const auto& [tool, directory] : installed_tools(tools, downloads, install_directory)) {
    for (const auto& [name, value] : tool->export_vars) {
      variables.emplace_back(name, replace_all(value, "${TOOL_PATH}", directory.text()));
      shown.push_back(fmt::format("({}, {})", debug_text(name), debug_text(variables.back().second)));
    }
  }
  log::debug("Export vars from list: [{}]", join(shown, ", "));
  return variables;
}

Strings get_tools_export_paths(const std::vector<Tool>& tools, const ToolDownloadMap& downloads,
                               const Path& install_directory) {
  std::set<std::string> sorted;
  for (const auto& [tool, directory] : installed_tools(tools, downloads, install_directory)) {
    for (const auto& exported : export_directories(*tool, directory)) {
      if (can_be_exported(exported)) {
        sorted.insert(exported.text());
      }
    }
  }
  Strings paths(sorted.begin(), sorted.end());
  log::debug("Export paths from list: {}", debug_list(paths));
  return paths;
}

}  // namespace qob
