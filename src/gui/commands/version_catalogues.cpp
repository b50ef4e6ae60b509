// The tools and the features that each chosen version offers, read from its repository before there is a checkout.

#include "base/json.hpp"
#include "base/log.hpp"
#include "base/translate.hpp"
#include "catalogue/tools_loading.hpp"
#include "gui/commands/command_table.hpp"
#include "install/tools/catalogue_filter.hpp"
#include "net/url.hpp"
#include "registry/reports.hpp"

namespace qob::gui {
namespace {

struct CatalogueKind {
  /// What the log calls it.
  std::string_view label;
  decltype(&get_tools_json_url) url;
  Result<Json> (*fetch)(const std::string& url, const std::string& version, const Settings& settings);
  std::string_view no_version_key;
  std::string_view read_failure_key;
  std::string_view unavailable_key;
  std::string_view nothing_listed_key;
};

Result<Json> fetch_tools(const std::string& url, const std::string& version, const Settings& settings) {
  QOB_TRY(auto catalogue, fetch_tools_file(url));
  force_build_tools(catalogue);
  QOB_TRY(auto tools, get_selectable_tools(catalogue, settings.target));
  return Json(VersionTools{.version = version, .tools = std::move(tools)});
}

Result<Json> fetch_features(const std::string& url, const std::string& version, const Settings&) {
  QOB_TRY(auto metadata, fetch_requirements_metadata(url));
  return Json(VersionFeatures{.version = version, .features = std::move(metadata.features)});
}

constexpr CatalogueKind kToolCatalogue = {
    .label = "tools",
    .url = get_tools_json_url,
    .fetch = fetch_tools,
    .no_version_key = "wizard.tools.no_orvik_version_specified",
    .read_failure_key = "wizard.tools.read_failure",
    .unavailable_key = "wizard.tools.selection_unavailable",
    .nothing_listed_key = "wizard.tools.no_tools_available",
};

constexpr CatalogueKind kFeatureCatalogue = {
    .label = "requirements",
    .url = get_requirements_json_url,
    .fetch = fetch_features,
    .no_version_key = "wizard.requirements.no_orvik_version_specified",
    .read_failure_key = "wizard.requirements.read_failure",
    .unavailable_key = "wizard.features.selection_unavailable",
    .nothing_listed_key = "wizard.requirements.no_features_available",
};

/// A version whose file cannot be had is left out, so that the others can still be chosen from.
template <const CatalogueKind& kKind>
Result<Json> list_all_versions(App& app) {
  const auto settings = app.state.clone_settings();
  const auto versions = settings.orvik_versions.value_or(Strings());
  if (versions.empty()) {
    const auto message = translate(kKind.no_version_key);
    log::warn(message);
    return fail(message);
  }
  auto entries = Json::array();
  for (const auto& version : versions) {
    const auto url = kKind.url(settings.repo_stub, version, settings.orvik_mirror);
    log::info("Fetching {} for version {} from: {}", kKind.label, version, hide_credentials(url));
    if (auto entry = kKind.fetch(url, version, settings)) {
      entries.push_back(std::move(*entry));
    } else {
      log::warn("{}: {} for version {}. {}", translate(kKind.read_failure_key), entry.error(), version,
                translate(kKind.unavailable_key));
    }
  }
  if (entries.empty()) {
    return fail(translate(kKind.nothing_listed_key));
  }
  return entries;
}

}  // namespace

DesktopCommands version_catalogue_commands() {
  return {
      long_command("get_tools_list_all_versions", list_all_versions<kToolCatalogue>),
      long_command("get_features_list_all_versions", list_all_versions<kFeatureCatalogue>),
  };
}

}  // namespace qob::gui
