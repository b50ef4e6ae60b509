#include "install/tools/own_names.hpp"

#include <vector>

#include "base/translate.hpp"
#include "host/place_comparison.hpp"
#include "registry/installations_file.hpp"
#include "system/prerequisites/install.hpp"

namespace qob {
namespace {

/// What qob itself keeps in the tools folder, by name and not by a leading ".".
std::vector<Path> own_places(const VersionPaths& paths, Host host) {
  const Path& tools = paths.tool_install_directory;
  std::vector<Path> places = {paths.python_venv_path, paths.tool_download_directory,
                              tools / std::string(kInstallationsFileName)};
  if (host == Host::Windows) {
    for (const auto prerequisite : {SharedPrerequisite::Git, SharedPrerequisite::Python}) {
      places.push_back(shared_prerequisite_place(prerequisite, tools));
    }
  }
  return places;
}

Result<void> check_tool(const std::string& name, const std::string& version, const VersionPaths& paths, Host host) {
  if (name.starts_with('.') || version.starts_with('.')) {
    return fail(translate("tools.hidden_name", {{"tool", name}, {"version", version}}));
  }
  const Path folder = paths.tool_install_directory / name;
  for (const Path& own : own_places(paths, host)) {
    if (is_same_place(own, folder, host) || lies_below(own, folder, host)) {
      return fail(translate("tools.own_name", {{"tool", name}, {"version", version}, {"own", own}}));
    }
  }
  return {};
}

}  // namespace

Result<void> check_tools_keep_clear_of_own_names(const ToolDownloadMap& downloads, const VersionPaths& paths,
                                                 Host host) {
  for (const auto& [name, chosen] : downloads) {
    QOB_CHECK(check_tool(name, chosen.version, paths, host));
  }
  return {};
}

}  // namespace qob
