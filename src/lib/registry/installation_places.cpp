#include "registry/installation_places.hpp"

#include <algorithm>
#include <optional>

#include "base/translate.hpp"
#include "host/folders.hpp"
#include "host/path_forms.hpp"
#include "settings/settings.hpp"
#include "settings/version_paths.hpp"

namespace qob {
namespace {

/// How one of the installations beside reads in a refusal. An installed one goes by its checkout too, since names
/// need not be distinct; those of one run are.
std::string described(const OrvikInstallation& other, bool of_the_run) {
  if (of_the_run) {
    return translate("installations.of_the_run", {{"name", other.name}});
  }
  return translate("installations.installed", {{"name", other.name}, {"path", other.path}});
}

/// Calls `check` with each installation beside and how to name it, until one fails.
template <typename Check>
Result<void> check_each(const InstallationsBeside& beside, const Check& check) {
  for (const bool of_the_run : {true, false}) {
    for (const auto& other : of_the_run ? beside.of_the_run : beside.installed) {
      QOB_CHECK(check(other, [&] { return described(other, of_the_run); }));
    }
  }
  return {};
}

/// A recorded checkout as it lies on disk; none for one that names no place, as an imported entry may.
std::optional<Path> recorded_on_disk(const OrvikInstallation& entry) {
  const Path recorded = expand_tilde(entry.path);
  if (!recorded.is_absolute()) {
    return std::nullopt;
  }
  const auto found = as_on_disk(recorded);
  return found ? std::optional(*found) : std::nullopt;
}

}  // namespace

Result<void> check_checkout_lies_apart(const Path& checkout, const InstallationsBeside& beside, Host host) {
  QOB_TRY(const Path place, as_on_disk(checkout));
  return check_each(beside, [&](const OrvikInstallation& other, const auto& describe) -> Result<void> {
    const auto other_place = recorded_on_disk(other);
    if (!other_place) {
      return {};
    }
    if (lies_below(place, *other_place, host)) {
      return fail(translate("installations.checkout_inside", {{"checkout", checkout}, {"other", describe()}}));
    }
    if (lies_below(*other_place, place, host)) {
      return fail(translate("installations.checkout_holds", {{"checkout", checkout}, {"other", describe()}}));
    }
    return {};
  });
}

Result<void> check_scripts_lie_apart(std::string_view name, const InstallationsBeside& beside, Host host) {
  const std::string stem = flat_name(name);
  return check_each(beside, [&](const OrvikInstallation& other, const auto& describe) -> Result<void> {
    if (other.name == name || !is_same_file_name(flat_name(other.name), stem, host)) {
      return {};
    }
    return fail(translate("installations.scripts_taken",
                          {{"name", name}, {"other", describe()}, {"script", activation_script_name(name, host)}}));
  });
}

std::optional<OrvikInstallation> installation_inside(const Path& checkout, const Installations& installations,
                                                     Host host) {
  const auto place = as_on_disk(checkout);
  if (!place) {
    return std::nullopt;
  }
  const auto inside = std::ranges::find_if(installations, [&](const OrvikInstallation& other) {
    const auto other_place = recorded_on_disk(other);
    return other_place && lies_below(*other_place, *place, host);
  });
  return inside == installations.end() ? std::nullopt : std::optional(*inside);
}

Result<void> check_installation_lies_apart(std::string_view name, const Path& checkout,
                                           const InstallationsBeside& beside, Host host) {
  QOB_CHECK(check_scripts_lie_apart(name, beside, host));
  return check_checkout_lies_apart(checkout, beside, host);
}

Result<void> check_home_is_this_users() {
  if (const auto other = home_of_another_user()) {
    return fail(
        translate("home.of_another_user", {{"home", other->home}, {"owner", other->owner}, {"user", other->user}}));
  }
  // Root may keep its own home and the user's other folders, as `sudo -E -H` leaves the variables.
  auto folders = base_folders();
  if (const auto tools = Settings::defaults().tool_install_folder_name) {
    folders.push_back({.variable = "HOME", .folder = Path(*tools)});
  }
  for (const auto& [variable, folder] : folders) {
    // Whatever would be made in it first, whether the folder is there yet or not.
    if (const auto owner = owner_of_another_users_folder(folder / "qob")) {
      return fail(
          translate("home.folder_of_another_user", {{"folder", folder}, {"variable", variable}, {"owner", *owner}}));
    }
  }
  return {};
}

}  // namespace qob
