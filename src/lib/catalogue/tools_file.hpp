#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/text.hpp"

// The tool catalogue that every framework version carries as tools/tools.json.
namespace qob {

/// The archive of one tool version for one platform.
struct Download {
  std::string sha256;
  std::uint64_t size = 0;
  std::string url;
  std::optional<std::string> rename_dist;

  bool operator==(const Download&) const = default;
};

struct ToolVersion {
  std::string name;
  /// "recommended", "supported", "deprecated" or any other text.
  std::string status;
  /// By platform key.
  std::map<std::string, Download> downloads;

  /// The platform's own download, else the one for "any", else null.
  [[nodiscard]] const Download* download_for(const std::string& platform_key) const;

  bool operator==(const ToolVersion&) const = default;
};

/// What replaces a tool's own values on some platforms.
struct PlatformOverride {
  std::optional<std::string> install;
  Strings platforms;
  std::optional<std::vector<Strings>> export_paths;

  bool operator==(const PlatformOverride&) const = default;
};

struct Tool {
  std::string description;
  /// Each entry holds the components of one directory below the tool's directory.
  std::vector<Strings> export_paths;
  /// In a value "${TOOL_PATH}" stands for the tool's directory.
  std::map<std::string, std::string> export_vars;
  std::string info_url;
  /// "never", "on_request", or any other text for a tool that is required.
  std::string install;
  std::optional<std::string> license;
  std::string name;
  std::optional<std::vector<PlatformOverride>> platform_overrides;
  /// Absent means every target.
  std::optional<Strings> supported_targets;
  std::optional<std::uint8_t> strip_container_dirs;
  Strings version_cmd;
  std::string version_regex;
  std::optional<std::string> version_regex_replace;
  std::vector<ToolVersion> versions;

  /// The first version that is "recommended", or null.
  [[nodiscard]] const ToolVersion* recommended_version() const;
  /// The recommended version, else the first, else null.
  [[nodiscard]] const ToolVersion* version_to_install() const;

  bool operator==(const Tool&) const = default;
};

struct ToolsFile {
  std::vector<Tool> tools;
  std::uint8_t version = 0;
};

/// The first tool called `name`, or null.
const Tool* find_tool(const std::vector<Tool>& tools, std::string_view name);

/// Applies no platform override; catalogue/tools_loading.hpp does.
Result<ToolsFile> parse_tools_file(std::string_view text);

/// Every key is written, an absent value as null.
void to_json(nlohmann::ordered_json& json, const Download& download);
void to_json(nlohmann::ordered_json& json, const ToolVersion& version);
void to_json(nlohmann::ordered_json& json, const PlatformOverride& change);
void to_json(nlohmann::ordered_json& json, const Tool& tool);

}  // namespace qob
