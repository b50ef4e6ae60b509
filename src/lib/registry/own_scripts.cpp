#include "registry/own_scripts.hpp"

#include <algorithm>

#include "activation/script_names.hpp"
#include "base/sha256.hpp"
#include "host/path_forms.hpp"
#include "registry/installation_places.hpp"
#include "registry/installations_file.hpp"
#include "registry/installed_versions.hpp"

namespace qob {
namespace {

/// Eight digits of a digest tell a handful of installations of one name apart; a second try makes a clash harmless.
constexpr std::size_t kMarkLength = 8;

std::string mark_of(const Path& checkout, int attempt) {
  const std::string text = attempt == 0 ? checkout.text() : fmt::format("{}\n{}", checkout.text(), attempt);
  return sha256_hex(text).substr(0, kMarkLength);
}

bool lies_at(const OrvikInstallation& entry, const Path& checkout, Host host) {
  return is_same_place(expand_tilde(entry.path), checkout, host);
}

/// Whether an entry that is not at `checkout` has the scripts `scripts_name`. One that records none will take those of
/// its name, as it did before it recorded any.
bool held_elsewhere(std::string_view scripts_name, const Path& checkout, const Path& directory,
                    const Installations& entries, Host host) {
  const Path script = directory / activation_script_name(scripts_name, host);
  return std::ranges::any_of(entries, [&](const OrvikInstallation& entry) {
    if (lies_at(entry, checkout, host)) {
      return false;
    }
    const Path recorded = entry.activation_script ? expand_tilde(*entry.activation_script)
                                                  : directory / activation_script_name(entry.name, host);
    return is_same_place(recorded, script, host);
  });
}

/// The scripts that an entry at `checkout` records, when they are this installation's and its alone.
std::optional<std::string> recorded_at(std::string_view name, const Path& checkout, const Installations& entries,
                                       Host host) {
  for (const auto& entry : entries) {
    if (!entry.activation_script || !lies_at(entry, checkout, host)) {
      continue;
    }
    const Path script = expand_tilde(*entry.activation_script);
    const auto recorded = name_in_activation_script(script.name(), host);
    if (recorded && is_scripts_name_of(*recorded, name) &&
        !held_elsewhere(*recorded, checkout, script.parent(), entries, host)) {
      return recorded;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string scripts_name_for(std::string_view name, const Path& checkout, const Path& directory,
                             const Installations& entries, Host host) {
  if (auto recorded = recorded_at(name, checkout, entries, host)) {
    return std::move(*recorded);
  }
  std::string scripts_name = flat_name(name);
  for (int attempt = 0; held_elsewhere(scripts_name, checkout, directory, entries, host); ++attempt) {
    scripts_name = own_scripts_name(name, mark_of(checkout, attempt));
  }
  return scripts_name;
}

void settle_scripts_names(Settings& settings) {
  const Installations entries = load_installations(installations_file_of(settings)).value_or(Installations());
  if (!settings.scripts_names) {
    settings.scripts_names.emplace();
  }
  for (const auto& version : settings.orvik_versions.value_or(Strings())) {
    const auto paths = settings.get_version_paths(version);
    if (!paths) {
      continue;
    }
    auto& settled = (*settings.scripts_names)[paths->orvik_path.text()];
    // What the place had settled is the name of these paths' scripts while it still holds for their name.
    if (settled != paths->scripts_name) {
      settled = scripts_name_for(paths->actual_version, paths->orvik_path, paths->activation_script_path, entries);
    }
  }
}

}  // namespace qob
