#include "catalogue/tools_file.hpp"

#include <algorithm>

namespace qob {

const Download* ToolVersion::download_for(const std::string& platform_key) const {
  const auto found = downloads.find(downloads.contains(platform_key) ? platform_key : "any");
  return found == downloads.end() ? nullptr : &found->second;
}

const ToolVersion* Tool::recommended_version() const {
  const auto found = std::ranges::find(versions, "recommended", &ToolVersion::status);
  return found == versions.end() ? nullptr : &*found;
}

const ToolVersion* Tool::version_to_install() const {
  if (const auto* recommended = recommended_version()) {
    return recommended;
  }
  return versions.empty() ? nullptr : &versions.front();
}

const Tool* find_tool(const std::vector<Tool>& tools, std::string_view name) {
  const auto found = std::ranges::find(tools, name, &Tool::name);
  return found == tools.end() ? nullptr : &*found;
}

}  // namespace qob
