/*
 * Checks, before an installation, that the requested versions clash neither with each other nor
 * with entries already installed. It walks the versions in order and adds each accepted one to the
 * lists that the next is compared with.
 */
#include "install/versions_apart.hpp"

#include <algorithm>
#include <map>

#include "catalogue/version_names.hpp"
#include "registry/installation_places.hpp"
#include "registry/installations_file.hpp"
#include "registry/installed_versions.hpp"

namespace qob {
namespace {

/// The entries that this run does not make or repair under their own names.
Installations others_installed(const Settings& settings) {
  // An installations file that fails to load counts as one without entries.
  Installations others = load_installations(installations_file_of(settings)).value_or(Installations());
  const auto pending = settings.pending_installation_ids.value_or(std::map<std::string, std::string>());
  std::erase_if(others, [&](const OrvikInstallation& entry) {
    // Entries are matched by id, not by name or path.
    return std::ranges::any_of(pending, [&](const auto& named) { return named.second == entry.id; });
  });
  return others;
}

}  // namespace

Result<void> check_versions_lie_apart(const Settings& settings, Host host) {
  InstallationsBeside beside{.installed = others_installed(settings)};
  const Strings installed = names_of(beside.installed);
  std::map<std::string, std::string> version_in;
  Strings names;
  for (const auto& version : settings.orvik_versions.value_or(Strings())) {
    // A version without paths is skipped here and raises no error.
    if (const auto paths = settings.get_version_paths(version)) {
      const std::string& name = paths->actual_version;
      QOB_CHECK(check_new_version_name(name, {.of_the_run = names, .installed = installed}, host));
      // `emplace` keeps an entry that exists, so `first` is the version that took the directory
      // first. If A and B both resolve to `/x`, B gets back A and fails.
      const auto& [directory, first] = *version_in.emplace(paths->orvik_path.text(), version).first;
      if (first != version) {
        return fail("Versions {} and {} cannot both be installed in {}", first, version, directory);
      }
      QOB_CHECK(check_installation_lies_apart(name, paths->orvik_path, beside, host));
      // Recorded only after the checks, as the version would otherwise clash with itself.
      names.push_back(name);
      beside.of_the_run.push_back(
          {.activation_script = paths->activation_script.text(), .name = name, .path = paths->orvik_path.text()});
    }
  }
  return {};
}

}  // namespace qob
