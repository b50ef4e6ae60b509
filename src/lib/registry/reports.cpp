#include "registry/reports.hpp"

#include "base/json.hpp"

namespace qob {

void to_json(Json& json, const InstallationRef& installation) {
  json = {{"id", installation.id}, {"name", installation.name}, {"path", installation.path}};
}

void to_json(Json& json, const InstalledToolVersion& installed) {
  json = {{"version", installed.version},
          {"install_path", installed.install_path},
          {"is_recommended_match", installed.is_recommended_match}};
}

void to_json(Json& json, const VersionInspection& inspection) {
  json = {{"version", inspection.version},
          {"has_platform_download", inspection.has_platform_download},
          {"installed", inspection.installed}};
}

void to_json(Json& json, const ToolReport& report) {
  json = {{"tool", report.tool}, {"version_inspections", report.version_inspections}};
}

void to_json(Json& json, const OutdatedTool& tool) {
  json = {{"name", tool.name}, {"installed", tool.installed}, {"available", tool.available}};
}

void to_json(Json& json, const InstallationToolsReport& report) {
  json = {{"orvik", report.orvik},
          {"tools_json_path", report.tools_json_path},
          {"orvik_tools_path", report.orvik_tools_path},
          {"outdated_only", report.outdated_only},
          {"tools", report.tools},
          {"outdated", report.outdated}};
}

void to_json(Json& json, const FeatureReport& report) {
  json = {{"feature", report.feature}, {"installed", report.installed}};
}

void to_json(Json& json, const InstallationFeaturesReport& report) {
  json = {{"orvik", report.orvik},
          {"requirements_json_path", report.requirements_json_path},
          {"features", report.features}};
}

void to_json(Json& json, const VersionTools& choice) {
  json = {{"version", choice.version}, {"tools", choice.tools}};
}

void to_json(Json& json, const VersionFeatures& choice) {
  json = {{"version", choice.version}, {"features", choice.features}};
}

}  // namespace qob
