/*
 * Lists the framework versions and the targets that the page can offer, each marked with whether
 * the settings already choose it. Both lists start from the fetched releases. For versions,
 * offered_versions filters them by the chosen targets and appends "master", and get_orvik_versions
 * then adds the marks for display.
 */
#include "gui/commands/framework_versions.hpp"

#include <algorithm>

#include "base/json.hpp"
#include "gui/commands/command_table.hpp"
#include "gui/events.hpp"

namespace qob::gui {
namespace {

// No chosen target, or "all" among them, accepts every version. Otherwise one common target is
// enough. Only the version's names are lowered here, so the chosen ones must be in lower case:
// "ABC" in a version matches a chosen "abc".
bool serves_targets(const FrameworkVersion& version, const Strings& targets) {
  const auto is_chosen = [&](const std::string& target) { return contains(targets, to_lower(target)); };
  return targets.empty() || contains(targets, "all") || std::ranges::any_of(version.supported_targets, is_chosen);
}

std::vector<FrameworkVersion> filter_releases(std::vector<FrameworkVersion> versions, const Strings& targets,
                                              bool include_unstable) {
  // End-of-life versions and the entry named "latest" go whatever the caller asks; pre-releases go
  // unless include_unstable is set. The order of the rest is kept.
  std::erase_if(versions, [&](const FrameworkVersion& version) {
    return version.end_of_life || version.name == "latest" || (version.pre_release && !include_unstable) ||
           !serves_targets(version, targets);
  });
  return versions;
}

Json get_orvik_versions(App& app, bool include_unstable) {
  const auto chosen = app.state.clone_settings().orvik_versions.value_or(Strings());
  const auto versions = offered_versions(app, include_unstable);
  // The first version that is no pre-release, which relies on the order in which the server lists
  // them.
  const auto latest = std::ranges::find(versions, false, &FrameworkVersion::pre_release);
  auto entries = Json::array();
  for (const auto& version : versions) {
    Json entry = version;
    entry["selected"] = contains(chosen, version.name);
    // Compares addresses, so exactly that element is marked. The iterator is used only inside the
    // loop, where the list is not empty.
    entry["latest"] = &version == &*latest;
    entry["category"] = version.pre_release ? "pre_release" : "stable";
    entries.push_back(std::move(entry));
  }
  // The last entry is the "master" that offered_versions appends, so the marks from the loop are
  // overwritten. The list is empty when the releases could not be fetched, and back() needs an
  // element.
  if (!entries.empty()) {
    entries.back().update({{"latest", false}, {"category", "development"}, {"is_master", true}});
  }
  return entries;
}

Json get_available_targets(App& app) {
  const auto chosen = app.state.clone_settings().target.value_or(Strings());
  // A failed fetch gives an empty list here, without a message to the page.
  auto targets = fetch_releases().value_or(Releases()).targets;
  std::ranges::sort(targets, {}, &ORVIKTarget::value);
  auto entries = Json::array();
  for (const auto& target : targets) {
    entries.push_back({{"name", target.value}, {"selected", contains(chosen, target.value)}});
  }
  return entries;
}

}  // namespace

std::vector<FrameworkVersion> offered_versions(App& app, bool include_unstable) {
  const auto targets = app.state.clone_settings().target.value_or(Strings());
  const auto releases = fetch_releases();
  if (!releases) {
    emit_log_message(app, MessageLevel::Error, releases.error().message);
    return {};
  }
  auto versions = filter_releases(releases->versions, targets, include_unstable);
  // Added after the filter, which would drop it for a specific choice: its only target is "all",
  // and that does not match a chosen "abc".
  versions.push_back({.name = "master", .has_targets = true, .supported_targets = {"all"}});
  return versions;
}

DesktopCommands framework_version_commands() {
  return {
      long_command("get_orvik_versions", get_orvik_versions, {"includeUnstable"}),
      long_command("get_available_targets", get_available_targets),
  };
}

}  // namespace qob::gui
