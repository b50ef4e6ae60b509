#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/features.hpp"
#include "catalogue/tool_selection.hpp"
#include "catalogue/tools_file.hpp"

// What the command line prints, and the page receives, about tools and features. In JSON each field has its own name.
namespace qob {

/// The installation that a report is about.
struct InstallationRef {
  std::string id;
  std::string name;
  std::string path;
};

struct InstalledToolVersion {
  std::string version;
  std::string install_path;
  /// Whether this is the tool's recommended version.
  bool is_recommended_match = false;
};

struct VersionInspection {
  ToolVersion version;
  bool has_platform_download = false;
  std::optional<InstalledToolVersion> installed;
};

struct ToolReport {
  Tool tool;
  /// One for each version of the tool, in the catalogue's order.
  std::vector<VersionInspection> version_inspections;
};

struct OutdatedTool {
  std::string name;
  /// The newest version that is installed.
  std::string installed;
  std::string available;
};

struct InstallationToolsReport {
  InstallationRef orvik;
  std::string tools_json_path;
  std::string orvik_tools_path;
  /// The caller's wish, for whoever shows the report: the lists do not depend on it.
  bool outdated_only = false;
  std::vector<ToolReport> tools;
  std::vector<OutdatedTool> outdated;
};

struct FeatureReport {
  FeatureInfo feature;
  bool installed = false;
};

struct InstallationFeaturesReport {
  InstallationRef orvik;
  std::string requirements_json_path;
  std::vector<FeatureReport> features;
};

/// The tools that can be chosen for a framework version.
struct VersionTools {
  std::string version;
  std::vector<ToolSelectionEntry> tools;
};

/// The features that can be chosen for a framework version.
struct VersionFeatures {
  std::string version;
  std::vector<FeatureInfo> features;
};

void to_json(nlohmann::ordered_json& json, const InstallationToolsReport& report);
void to_json(nlohmann::ordered_json& json, const InstallationFeaturesReport& report);
void to_json(nlohmann::ordered_json& json, const VersionTools& choice);
void to_json(nlohmann::ordered_json& json, const VersionFeatures& choice);

}  // namespace qob
