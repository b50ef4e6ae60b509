/*
 * Looks up, selects and renames the entries of the installations file, using the default file
 * where the caller gives none. The lookups work on a list that is already loaded and hand out
 * copies, or the entry itself moved out of a list passed by value. Selecting and renaming go
 * through `change_installations_file`, so a refusal inside their callbacks leaves the file
 * unwritten. A rename also claims the installation before it locks the file.
 */
#include "registry/installed_versions.hpp"

#include <algorithm>

#include "base/composition.hpp"
#include "base/log.hpp"
#include "catalogue/version_names.hpp"
#include "host/files.hpp"
#include "registry/installation_places.hpp"
#include "registry/installations_file.hpp"
#include "registry/named_installation.hpp"

namespace qob {

Result<OrvikConfig> get_orvik_config(const std::optional<Path>& file) {
  return OrvikConfig::from_file(file.value_or(get_default_config_path()));
}

Result<Installations> load_installations(const std::optional<Path>& file) {
  const Path path = file.value_or(get_default_config_path());
  // Anything else in its place is refused by the reader, which says what it is.
  if (!exists(path)) {
    // The kind lets a caller tell a file that is not there from one that cannot be read.
    return fail(Error{fmt::format("Config file not found: {}", path), ErrorKind::NotFound});
  }
  QOB_TRY(auto config, OrvikConfig::from_file(path));
  return std::move(config.orvik_installed);
}

// A file that cannot be read gives none without a word, while a readable one with no selection
// also logs a warning.
std::optional<OrvikInstallation> get_selected_version(const std::optional<Path>& file) {
  const auto config = get_orvik_config(file);
  if (!config) {
    return std::nullopt;
  }
  if (const auto* selected = config->selected_installation()) {
    return *selected;
  }
  log::warn("No selected version found in config file");
  return std::nullopt;
}

Result<OrvikInstallation> find_installation(const Installations& installations, std::string_view identifier) {
  // The outer loop runs over the tests, so a name anywhere in the list wins over a directory. If
  // the first entry lies at "v5" and the second is named "v5", "v5" finds the second;
  // `take_matching_installation` would give the first.
  for (const auto test : {&OrvikInstallation::has_id_or_name, &OrvikInstallation::lies_at}) {
    for (const auto& entry : installations) {
      if ((entry.*test)(identifier)) {
        return entry;
      }
    }
  }
  return fail("ORVIK installation '{}' not found", identifier);
}

Result<OrvikInstallation> find_by_id_or_name(const Installations& installations, std::string_view identifier) {
  const auto found =
      std::ranges::find_if(installations, [&](const auto& entry) { return entry.has_id_or_name(identifier); });
  if (found == installations.end()) {
    return not_installed(identifier);
  }
  return *found;
}

std::optional<OrvikInstallation> take_matching_installation(Installations installations, std::string_view identifier) {
  const auto found = std::ranges::find_if(installations, [&](const auto& entry) { return entry.matches(identifier); });
  return found == installations.end() ? std::nullopt : std::optional(std::move(*found));
}

Result<std::string> select_orvik_version(std::string_view identifier, const std::optional<Path>& file) {
  const Path installations_file = file.value_or(get_default_config_path());
  // Settled before the file is locked. The messages below keep the identifier that the user gave.
  QOB_TRY(const auto chosen, identifier_after_replacement(identifier, installations_file));
  QOB_CHECK(change_installations_file(installations_file, [&](OrvikConfig& config) {
    return config.select_installation(chosen) ? Result<void>() : not_installed(identifier);
  }));
  return fmt::format("Version {} selected", identifier);
}

Result<std::string> rename_orvik_version(std::string_view identifier, const std::string& given_name,
                                         const std::optional<Path>& file, WhenClaimed when) {
  const std::string new_name = composed(given_name);
  // A repair names the scripts and the Python environment after it.
  QOB_CHECK(check_version_name(new_name));
  const Path installations_file = file.value_or(get_default_config_path());
  // Lives until the function returns, so the claim outlasts the writing of the file.
  InstallationClaims claims;
  QOB_TRY(const auto first, claim_named_installation(identifier, find_by_id_or_name, installations_file, when, claims));
  if (!first) {
    return removed_meanwhile(identifier);
  }
  QOB_CHECK(change_installations_file(installations_file, [&](OrvikConfig& config) -> Result<void> {
    // By its id: no run that installs, repairs or removes it changes it while this one holds it.
    const auto renamed = std::ranges::find(config.orvik_installed, first->id, &OrvikInstallation::id);
    if (renamed == config.orvik_installed.end()) {
      return not_installed(identifier);
    }
    // A copy without the entry itself, so that its present name is not taken for another's, and
    // erasing from it leaves `renamed` valid. With "a" and "b" installed, renaming "a" is checked
    // against "b" alone.
    Installations others = config.orvik_installed;
    std::erase_if(others, [&](const OrvikInstallation& entry) { return entry.id == first->id; });
    QOB_CHECK(check_new_version_name(new_name, {.installed = names_of(others)}));
    QOB_CHECK(check_scripts_lie_apart(new_name, {.installed = others}));
    renamed->name = new_name;
    return {};
  }));
  return fmt::format("Version {} renamed to {}", identifier, new_name);
}

// Returns the bare error, which converts to a `Result` of whatever type the caller returns.
tl::unexpected<Error> not_installed(std::string_view identifier) {
  return fail("Version {} not installed", identifier);
}

}  // namespace qob
