/*
 * Reads the list of framework versions and their targets from JSON, downloaded if possible and
 * built in otherwise. Both sources pass through the same parser, which brings the names into their
 * stored form and drops versions that could not become a folder. The result can then be regrouped
 * so that each target leads to the versions that support it.
 */
#include "catalogue/releases.hpp"

#include "base/composition.hpp"
#include "base/embedded.hpp"
#include "base/json.hpp"
#include "base/json_reader.hpp"
#include "base/log.hpp"
#include "catalogue/list_deadline.hpp"
#include "catalogue/version_names.hpp"
#include "net/addresses.hpp"
#include "net/http.hpp"
#include "net/url.hpp"

namespace qob {

EmbeddedFiles built_in_lists();

JsonRead read_json(const JsonNode& node, FrameworkVersion& version) {
  return JsonRecord("Version")
      .required("name", version.name)
      .optional("pre_release", version.pre_release)
      .optional("old", version.old)
      .optional("end_of_life", version.end_of_life)
      .optional("has_targets", version.has_targets)
      .optional("supported_targets", version.supported_targets)
      .read(node);
}

JsonRead read_json(const JsonNode& node, ORVIKTarget& target) {
  return JsonRecord("ORVIKTarget").required("text", target.text).required("value", target.value).read(node);
}

JsonRead read_json(const JsonNode& node, Release& release) {
  return JsonRecord("Release")
      .required("start_date", release.start_date)
      .required("end_date", release.end_date)
      .read(node);
}

JsonRead read_json(const JsonNode& node, Releases& releases) {
  return JsonRecord("Releases")
      .required("VERSIONS", releases.versions)
      .required("ORVIK_TARGETS", releases.targets)
      .required("RELEASES", releases.releases)
      .read(node);
}

void to_json(Json& json, const FrameworkVersion& version) {
  json = {{"name", version.name},
          {"pre_release", version.pre_release},
          {"old", version.old},
          {"end_of_life", version.end_of_life},
          {"has_targets", version.has_targets},
          {"supported_targets", version.supported_targets}};
}

Result<Releases> parse_releases(std::string_view text) {
  QOB_TRY(auto releases, read_json_text<Releases>(text));
  // One bad entry need not end a run that did not ask for it; one that asks for it by name is refused on its own.
  std::erase_if(releases.versions, [](FrameworkVersion& version) {
    // In the form in which names are stored, so that the one that a user types is found.
    version.name = composed(version.name);
    // Checked after composing, so that the name judged is the very one that is kept.
    const bool left_out = !is_valid_version_name(version.name);
    if (left_out) {
      log::warn("The versions list offers a version whose name cannot become a folder, which is left out: {}",
                version.name);
    }
    return left_out;
  });
  return releases;
}

Result<Releases> fetch_releases() {
  const auto url = addresses::versions_list();
  // Past the deadline, the built-in list serves.
  auto served = fetch_text({.url = url, .headers = {"User-Agent: qev-orvik-installer"}, .time_limit = kListDeadline})
                    .and_then(parse_releases);
  // A download that arrives but does not parse ends up below as well, since parsing is chained
  // onto the fetch. The caller sees an error only if the built-in list fails too.
  if (served) {
    return served;
  }
  // The address may carry a user name and password, which must not reach the log.
  log::warn("Error downloading ORVIK versions from {}: {}. Using cached versions.", hide_credentials(url),
            served.error());
  return parse_releases(find_embedded(built_in_lists(), "orvik_versions.json").value_or(""))
      .map_error(context("Error parsing cached ORVIK versions JSON"));
}

std::map<std::string, std::vector<FrameworkVersion>> versions_by_target(const Releases& releases) {
  std::map<std::string, std::vector<FrameworkVersion>> by_target;
  // Each target starts from a copy of the full list, as one version may support several. With v1
  // supporting "a" and v2 supporting "a" and "b", "a" gets v1 and v2, and "b" gets v2. Versions
  // keep the order of the list, while the map sorts the targets by value.
  for (const auto& target : releases.targets) {
    auto supporting = releases.versions;
    std::erase_if(supporting, [&](const auto& version) { return !contains(version.supported_targets, target.value); });
    // A target that no version supports still gets an entry, with an empty list.
    by_target[target.value] = std::move(supporting);
  }
  return by_target;
}

}  // namespace qob
