#include "cli/wizard/questions/versions.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "base/translate.hpp"
#include "catalogue/releases.hpp"
#include "cli/terminal/prompts.hpp"
#include "cli/wizard/questions/question_rule.hpp"

namespace qob::cli {
namespace {

Result<Strings> offered_targets() {
  QOB_TRY(const auto releases, fetch_releases());
  Strings targets;
  for (const auto& target : releases.targets) {
    targets.push_back(target.value);
  }
  std::ranges::sort(targets);
  targets.insert(targets.begin(), "all");
  return targets;
}

std::vector<FrameworkVersion> listed_versions(const std::string& target) {
  const auto releases = fetch_releases();
  if (!releases) {
    log::error(releases.error().message);
    return {};
  }
  return target == "all" ? releases->versions : versions_by_target(*releases)[target];
}

Strings offered_versions(const std::string& target, bool with_pre_releases) {
  auto versions = listed_versions(target);
  std::erase_if(versions, [&](const FrameworkVersion& version) {
    return version.end_of_life || version.old || (version.pre_release && !with_pre_releases) ||
           version.name == "latest";
  });
  Strings names = names_of(versions);
  names.emplace_back("master");
  return names;
}

Result<Strings> pick_versions(const Settings& settings) {
  if (settings.target->empty()) {
    return fail("No target selected");
  }
  const Strings offered = offered_versions(settings.target->front(), is_interactive(settings));
  if (is_interactive(settings)) {
    return generic_multiselect("wizard.select_orvik_version.prompt", offered);
  }
  log::debug(translate("noninteractive.default"));
  return Strings{offered.front()};
}

}  // namespace

Result<void> choose_targets(Settings& settings) {
  Strings targets = settings.target.value_or(Strings());
  if (should_ask(settings, "target", settings.target)) {
    QOB_TRY(const auto offered, offered_targets());
    QOB_TRY(targets, generic_multiselect("wizard.select_target.prompt", offered));
  }
  std::ranges::transform(targets, targets.begin(), to_lower);
  log::debug(translate("wizard.debug.target.selected", {{"target", join(targets, ", ")}}));
  settings.target = std::move(targets);
  return {};
}

Result<void> choose_versions(Settings& settings) {
  if (!settings.orvik_versions || should_ask(settings, "orvik_versions", settings.orvik_versions)) {
    QOB_TRY(settings.orvik_versions, pick_versions(settings));
  }
  log::debug(translate("wizard.debug.orvik_version.selected", {{"version", join(*settings.orvik_versions, ", ")}}));
  return settings.orvik_versions->empty() ? fail("No ORVIK version selected") : Result<void>();
}

}  // namespace qob::cli
