#include "catalogue/tools_loading.hpp"

#include "base/log.hpp"
#include "catalogue/list_deadline.hpp"
#include "catalogue/platform.hpp"
#include "git/repository_urls.hpp"
#include "host/files.hpp"
#include "net/http.hpp"

namespace qob {
namespace {

void apply_first_override(Tool& tool, const std::vector<PlatformOverride>& overrides, std::string_view platform_key) {
  const auto change =
      std::ranges::find_if(overrides, [&](const auto& each) { return contains(each.platforms, platform_key); });
  if (change == overrides.end()) {
    log::debug("No matching platform override for tool '{}' on platform '{}' (has {} override(s) defined)", tool.name,
               platform_key, overrides.size());
    return;
  }
  log::debug("Applying platform override for tool '{}' on platform '{}'", tool.name, platform_key);
  if (change->install) {
    log::debug("  - Overriding install: '{}' -> '{}'", tool.install, *change->install);
    tool.install = *change->install;
  }
  if (change->export_paths) {
    log::debug("  - Overriding export_paths ({} paths)", change->export_paths->size());
    tool.export_paths = *change->export_paths;
  }
}

Result<ToolsFile> for_this_host(ToolsFile catalogue) {
  QOB_TRY(const auto platform_key, get_platform_key());
  return apply_platform_overrides(std::move(catalogue), platform_key);
}

}  // namespace

std::string get_tools_json_url(const std::optional<std::string>& repo_stub, const std::string& version,
                               const std::optional<std::string>& mirror) {
  return get_raw_file_url(repo_stub, version, mirror, "tools/tools.json");
}

Result<ToolsFile> read_tools_file(const Path& file) {
  return read_text_file(file).and_then(parse_tools_file).and_then(for_this_host);
}

Result<ToolsFile> fetch_tools_file(const std::string& url) {
  QOB_TRY(const auto text, fetch_text({.url = url, .time_limit = kListDeadline}).map_error(context("HTTP error")));
  QOB_TRY(auto catalogue, parse_tools_file(text).map_error(context("JSON parsing error")));
  return for_this_host(std::move(catalogue)).map_error(context("Platform error"));
}

ToolsFile apply_platform_overrides(ToolsFile catalogue, std::string_view platform_key) {
  for (auto& tool : catalogue.tools) {
    if (const auto overrides = std::exchange(tool.platform_overrides, std::nullopt)) {
      apply_first_override(tool, *overrides, platform_key);
    }
  }
  return catalogue;
}

}  // namespace qob
