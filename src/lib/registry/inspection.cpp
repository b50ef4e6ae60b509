/*
 * Reports what one recorded installation has, by setting the JSON catalogues under its `tools/`
 * folder against its tool directories and its stored settings. Both public functions first resolve
 * the identifier to an entry and then find the catalogue, and a failure in either step, or in
 * reading the catalogue, is the whole result. For tools, each inspected tool becomes a report of
 * its versions, and the outdated verdict is derived from that report without another look at the
 * disk. For features, the catalogue is matched with the names chosen in the settings.
 */
#include "registry/inspection.hpp"

#include <algorithm>

#include "catalogue/platform.hpp"
#include "catalogue/tools_loading.hpp"
#include "host/files.hpp"
#include "registry/installations_file.hpp"
#include "registry/installed_versions.hpp"
#include "registry/stored_settings.hpp"
#include "registry/tool_version_order.hpp"

namespace qob {
namespace {

Result<OrvikInstallation> installation_named(const std::optional<std::string>& identifier,
                                             const std::optional<Path>& file) {
  if (!identifier) {
    return fail("no identifier provided; pass an ORVIK id, name or path");
  }
  QOB_TRY(const auto config, get_orvik_config(file));
  return find_installation(config.orvik_installed, *identifier);
}

// Tested here so that an incomplete checkout gives an error that names the catalogue and where it
// was expected, before anything tries to parse it.
Result<Path> catalogue_in(const OrvikInstallation& installation, const std::string& name) {
  Path file = Path(installation.path) / ("tools/" + name);
  if (!exists(file)) {
    return fail("{} not found at {}", name, file);
  }
  return file;
}

InstallationRef reference_to(const OrvikInstallation& installation) {
  return {.id = installation.id, .name = installation.name, .path = installation.path};
}

/// Listed, not probed by name: Windows would accept a directory in another letter case.
Strings directories_in(const Path& parent) {
  Strings names;
  // A parent that cannot be listed counts as empty, so a tool without a folder has no installed
  // versions instead of failing the report.
  for (const auto& entry : list_directory(parent).value_or(std::vector<DirectoryEntry>())) {
    if (is_directory(parent / entry.name)) {
      names.push_back(entry.name);
    }
  }
  return names;
}

// Expects the layout tools directory / tool name / version name. The folder is listed once for all
// versions, and a directory whose name the catalogue does not list is not reported.
ToolReport inspect_tool(const Tool& tool, const Path& tools_directory, const std::string& platform_key) {
  const Path directory = tools_directory / tool.name;
  const Strings present = directories_in(directory);
  const ToolVersion* recommended = tool.recommended_version();
  ToolReport report{.tool = tool};
  for (const auto& version : tool.versions) {
    VersionInspection inspection{.version = version,
                                 .has_platform_download = version.download_for(platform_key) != nullptr};
    if (contains(present, version.name)) {
      // Without a recommended version the pointer is null and the match is false.
      inspection.installed = {.version = version.name,
                              .install_path = (directory / version.name).text(),
                              .is_recommended_match = recommended && recommended->name == version.name};
    }
    report.version_inspections.push_back(std::move(inspection));
  }
  return report;
}

/// The name of the newest version that `counts`.
template <class Predicate>
std::optional<std::string> newest_version(const ToolReport& report, Predicate counts) {
  std::optional<std::string> newest;
  for (const auto& inspection : report.version_inspections) {
    if (counts(inspection) && is_newer_tool_version(inspection.version.name, newest)) {
      newest = inspection.version.name;
    }
  }
  return newest;
}

// With 1.0 deprecated and installed and 2.0 current, 2.0 is offered over 1.0. Deprecated versions
// count as available only when no other is left, but they always count as installed.
std::optional<OutdatedTool> as_outdated(const ToolReport& report) {
  const auto is_current = [](const VersionInspection& one) { return one.version.status != "deprecated"; };
  const bool all_deprecated = std::ranges::none_of(report.version_inspections, is_current);
  const auto available = newest_version(report, [&](const auto& one) { return all_deprecated || is_current(one); });
  const auto installed = newest_version(report, [](const auto& one) { return one.installed.has_value(); });
  // Both must hold a value before either is dereferenced: a tool with no installed version is not
  // outdated.
  if (!installed || !available || !is_newer_tool_version(*available, installed)) {
    return std::nullopt;
  }
  return OutdatedTool{.name = report.tool.name, .installed = *installed, .available = *available};
}

/// An installation run stores the choice under the version, which is often, but not always, the name too.
Strings chosen_features(const OrvikInstallation& installation) {
  // Settings that cannot be read fall back to default ones, so the report still comes out.
  const Settings settings = stored_settings_of(installation).value_or(Settings());
  const auto& per_version = settings.orvik_features_per_version;
  const bool under_name = per_version && per_version->contains(installation.name);
  // For an entry renamed to "work" whose choice is stored under "v5", "work" is not among the
  // keys, so the stored version "v5" is looked up.
  return settings.features_for_version_or_empty(
      under_name ? installation.name : stored_version_of(installation).value_or(installation.name));
}

}  // namespace

Result<InstallationToolsReport> list_installation_tools(const std::optional<std::string>& identifier,
                                                        bool outdated_only, const std::optional<Path>& file) {
  QOB_TRY(const auto installation, installation_named(identifier, file));
  QOB_TRY(const auto path, catalogue_in(installation, "tools.json"));
  QOB_TRY(const auto catalogue, read_tools_file(path).map_error(context("Failed to read tools.json")));
  // A platform key that cannot be determined is no error; downloads are then looked up under
  // "any".
  const std::string platform_key = get_platform_key().value_or("any");
  // The flag is only passed on: `tools` still holds the tools that are up to date.
  InstallationToolsReport report{.orvik = reference_to(installation),
                                 .tools_json_path = path.text(),
                                 .orvik_tools_path = installation.orvik_tools_path,
                                 .outdated_only = outdated_only};
  for (const auto& tool : catalogue.tools) {
    if (tool.install == "never") {
      continue;
    }
    report.tools.push_back(inspect_tool(tool, installation.orvik_tools_path, platform_key));
    if (auto outdated = as_outdated(report.tools.back())) {
      report.outdated.push_back(std::move(*outdated));
    }
  }
  return report;
}

Result<InstallationFeaturesReport> list_installation_features(const std::optional<std::string>& identifier,
                                                              const std::optional<Path>& file) {
  QOB_TRY(const auto installation, installation_named(identifier, file));
  QOB_TRY(const auto path, catalogue_in(installation, "requirements.json"));
  QOB_TRY(const auto metadata, load_requirements_metadata(path).map_error(context("Failed to read requirements.json")));
  const Strings chosen = chosen_features(installation);
  InstallationFeaturesReport report{.orvik = reference_to(installation), .requirements_json_path = path.text()};
  for (const auto& feature : metadata.features) {
    // A feature that is not optional counts as installed whatever the settings say. A chosen name
    // that the catalogue lacks does not appear.
    report.features.push_back({.feature = feature, .installed = !feature.optional || contains(chosen, feature.name)});
  }
  return report;
}

}  // namespace qob
