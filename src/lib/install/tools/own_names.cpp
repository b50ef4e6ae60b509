/*
 * Refuses tools whose names, versions or paths would clash with what qob keeps in its tools
 * folder. Each tool goes through three checks, for hidden names, path length and reserved places,
 * and the first tool that fails one ends the run of checks.
 */
#include "install/tools/own_names.hpp"

#include <vector>

#include "base/translate.hpp"
#include "host/path_limits.hpp"
#include "host/place_comparison.hpp"
#include "install/tools/fetch_tool.hpp"
#include "registry/installations_file.hpp"
#include "system/prerequisites/install.hpp"

namespace qob {
namespace {

/// What qob itself keeps in the tools folder, by name and not by a leading ".".
std::vector<Path> own_places(const VersionPaths& paths, Host host) {
  const Path& tools = paths.tool_install_directory;
  std::vector<Path> places = {paths.python_venv_path, paths.tool_download_directory,
                              tools / std::string(kInstallationsFileName)};
  // Only Windows has these two places, so elsewhere a tool may bear their names.
  if (host == Host::Windows) {
    for (const auto prerequisite : {SharedPrerequisite::Git, SharedPrerequisite::Python}) {
      places.push_back(shared_prerequisite_place(prerequisite, tools));
    }
  }
  return places;
}

Result<void> check_tool(const std::string& name, const ToolDownload& chosen, const VersionPaths& paths, Host host) {
  const std::string& version = chosen.version;
  if (name.starts_with('.') || version.starts_with('.')) {
    return fail(translate("tools.hidden_name", {{"tool", name}, {"version", version}}));
  }
  // Else it would fail only as it is made, after the tools before it were fetched.
  for (const Path& place : places_made_for(name, chosen, paths)) {
    if (!check_path_length(place)) {
      return fail(translate("tools.too_long", {{"tool", name}, {"version", version}, {"path", place}}));
    }
  }
  // The version is left out, so that the answer holds for the whole folder of the tool.
  const Path folder = paths.tool_install_directory / name;
  for (const Path& own : own_places(paths, host)) {
    // With the downloads in `<tools>/dist`, a tool named `dist` is refused as the same place. With
    // them in `<tools>/cache/dist`, a tool named `cache` is refused because it would enclose them.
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
    QOB_CHECK(check_tool(name, chosen, paths, host));
  }
  return {};
}

}  // namespace qob
