#include "catalogue/tool_downloads.hpp"

#include "base/log.hpp"
#include "catalogue/platform.hpp"
#include "catalogue/tool_selection.hpp"
#include "net/addresses.hpp"

namespace qob {
namespace {

std::optional<ToolDownload> choose_download(const Tool& tool, const std::string& platform_key) {
  const auto* version = tool.version_to_install();
  if (!version) {
    log::warn("Tool {} has no versions", tool.name);
    return std::nullopt;
  }
  if (tool.versions.size() > 1) {
    log::info("Tool {} has multiple versions, using the recommended or the first one", tool.name);
  }
  const auto* download = version->download_for(platform_key);
  if (!download) {
    log::warn("Tool {} does not have a download link for platform {}", tool.name, platform_key);
    return std::nullopt;
  }
  return ToolDownload{.version = version->name, .download = *download};
}

/// What a tool puts on PATH stays below its folder, or a catalogue could put any program of the disk first.
Result<void> check_export_paths(const Tool& tool) {
  for (const auto& components : tool.export_paths) {
    if (!std::ranges::all_of(components, [](const std::string& component) { return stays_inside(component); })) {
      return fail("Invalid export path for tool '{}': '{}'", tool.name, join(components, "/"));
    }
  }
  return {};
}

/// Both names become directories that are written, renamed and deleted.
Result<void> check_directory_names(const ToolDownloadMap& downloads) {
  for (const auto& [name, chosen] : downloads) {
    if (!is_plain_name(name)) {
      return fail("Invalid tool name: '{}'", name);
    }
    if (!is_plain_name(chosen.version)) {
      return fail("Invalid version name for tool '{}': '{}'", name, chosen.version);
    }
  }
  return {};
}

}  // namespace

Path tool_directory(const Path& install_directory, const std::string& tool_name, const std::string& version) {
  return install_directory / tool_name / version;
}

ToolDownloadMap select_tool_downloads(const std::vector<Tool>& tools, const std::string& platform_key) {
  ToolDownloadMap downloads;
  for (const auto& tool : tools) {
    if (auto chosen = choose_download(tool, platform_key)) {
      downloads[tool.name] = std::move(*chosen);
    }
  }
  return downloads;
}

ToolDownloadMap apply_tools_mirror(ToolDownloadMap downloads, const std::optional<std::string>& mirror) {
  if (mirror) {
    for (auto& [name, chosen] : downloads) {
      chosen.download.url = replace_all(chosen.download.url, addresses::github(), *mirror);
    }
  }
  return downloads;
}

Result<ToolDownloadMap> get_tools_to_download(const ToolsFile& catalogue, const Strings& targets,
                                              const std::optional<std::string>& mirror) {
  QOB_TRY(const auto platform_key, get_platform_key().map_error(context("Unable to identify platform")));
  auto tools = catalogue.tools;
  std::erase_if(tools, [&](const Tool& tool) { return !tool_matches_targets(tool, targets); });
  auto downloads = select_tool_downloads(tools, platform_key);
  QOB_CHECK(check_directory_names(downloads));
  for (const auto& tool : tools) {
    if (downloads.contains(tool.name)) {
      QOB_CHECK(check_export_paths(tool));
    }
  }
  return apply_tools_mirror(std::move(downloads), mirror);
}

}  // namespace qob
