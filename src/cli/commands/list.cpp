#include "base/logged.hpp"
#include "base/translate.hpp"
#include "cli/commands/handlers.hpp"
#include "cli/commands/installation_choice.hpp"
#include "cli/terminal/output.hpp"
#include "cli/terminal/prompts.hpp"
#include "registry/inspection.hpp"
#include "registry/installed_versions.hpp"

namespace qob::cli {
namespace {

/// A missing file has no installations, which is logged at `level`. A damaged one is an error.
Result<OrvikConfig> read_for_listing(const Invocation& invocation, log::Level level) {
  auto config = get_orvik_config(invocation.installations_file_override());
  if (!config && config.error().kind == ErrorKind::NotFound) {
    log_unreadable_installations(level, config.error());
    return OrvikConfig();
  }
  if (config && config->orvik_installed.empty()) {
    log::warn(translate("list.no_versions"));
  }
  return config;
}

/// The identifier that was given, else that of the installation which the user picks; absent when there are none.
Result<std::optional<std::string>> installation_to_inspect(const Invocation& invocation, std::string_view prompt_key,
                                                           Strings (*choices)(const Installations&)) {
  if (auto given = invocation.arguments.text("identifier")) {
    return given;
  }
  QOB_TRY(const auto config, read_for_listing(invocation, log::Level::Warn));
  if (config.orvik_installed.empty()) {
    return std::nullopt;
  }
  QOB_TRY(const auto index, generic_select_index(prompt_key, choices(config.orvik_installed)));
  return config.orvik_installed[index].id;
}

void print_title(std::string_view key, const InstallationRef& installation) {
  print_line(translate(key, {{"name", installation.name}, {"path", installation.path}}));
  print_line();
}

void print_tool(const ToolReport& report) {
  const auto& tool = report.tool;
  print_line(fmt::format("{}: {}{}", printable(tool.name), printable(tool.description),
                         tool.install == "on_request" ? translate("list_tools.optional_marker") : ""));
  for (const auto& [version, has_platform_download, installed] : report.version_inspections) {
    if (has_platform_download) {
      const auto marker = installed ? translate("list_tools.installed", {{"version", installed->version}})
                                    : translate("list_tools.not_installed");
      print_line(fmt::format("  - {} ({}){}", printable(version.name), printable(version.status), marker));
    }
  }
}

void print_installation_tools(const InstallationToolsReport& report) {
  print_title("list_tools.title", report.orvik);
  for (const auto& tool : report.tools) {
    print_tool(tool);
  }
  if (report.outdated_only) {
    print_line();
    print_line(translate(report.outdated.empty() ? "list_tools.no_outdated" : "list_tools.outdated_header"));
    for (const auto& tool : report.outdated) {
      print_line(translate("list_tools.outdated_line",
                           {{"name", tool.name}, {"installed", tool.installed}, {"available", tool.available}}));
    }
  }
}

void print_installation_features(const InstallationFeaturesReport& report) {
  print_title("list_features.title", report.orvik);
  for (const auto& [feature, installed] : report.features) {
    print_line(printable(feature.name) + (feature.description ? ": " + printable(*feature.description) : "") +
               (feature.optional ? translate("list_features.optional_marker") : "") +
               translate(installed ? "list_features.installed" : "list_features.not_installed"));
  }
}

}  // namespace

Result<void> handle_list(const Invocation& invocation) {
  log::info(translate("list.title"));
  QOB_TRY(const auto config, read_for_listing(invocation, log::Level::Info));
  if (!config.orvik_installed.empty()) {
    print_line(translate("list.installed_title"));
  }
  for (const auto& installation : config.orvik_installed) {
    print_line(translate(installation.id == config.orvik_selected_id ? "list.version_selected" : "list.version",
                         {{"name", installation.name},
                          {"status", installation_status_label(installation.status)},
                          {"path", installation.path}}));
  }
  return {};
}

Result<void> handle_list_tools(const Invocation& invocation) {
  QOB_TRY(const auto identifier,
          installation_to_inspect(invocation, "list_tools.orvik_prompt", format_installation_choice));
  if (identifier) {
    const bool outdated = invocation.arguments.boolean("outdated").value_or(false);
    QOB_TRY(const auto report,
            list_installation_tools(identifier, outdated, invocation.installations_file_override()).map_error(logged));
    print_installation_tools(report);
  }
  return {};
}

Result<void> handle_list_features(const Invocation& invocation) {
  QOB_TRY(const auto identifier,
          installation_to_inspect(invocation, "list_features.orvik_prompt", names_of<OrvikInstallation>));
  if (identifier) {
    QOB_TRY(const auto report,
            list_installation_features(identifier, invocation.installations_file_override()).map_error(logged));
    print_installation_features(report);
  }
  return {};
}

Result<void> handle_discover(const Invocation& /*invocation*/) {
  return fail("not implemented: Version discovery not implemented yet");
}

}  // namespace qob::cli
