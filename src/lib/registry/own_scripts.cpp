#include "registry/own_scripts.hpp"

#include <algorithm>
#include <vector>

#include "activation/script_names.hpp"
#include "activation/scripts.hpp"
#include "base/log.hpp"
#include "base/sha256.hpp"
#include "host/files.hpp"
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

/// Far more than any activation script that qob writes; a larger file under that name is not one.
constexpr std::uint64_t kLargestScript = 1 << 20;

/// Whether the file `script` is there and is not qob's script of `checkout`: another checkout's, such as that of an
/// installation that another installations file records, or a file or a link of the user's, which is never followed nor
/// replaced. What can be no script at all, such as a folder, is no other installation's: writing there fails as it did,
/// and says why.
bool activates_another(const Path& script, const Path& checkout, Host host) {
  const auto status = link_status(script);
  if (!status || (status->type != FileType::File && status->type != FileType::Link)) {
    return false;
  }
  if (status->type == FileType::Link || status->size > kLargestScript) {
    return true;
  }
  const auto text = read_file(script);
  const auto activated = text ? activated_checkout(*text) : std::nullopt;
  return !activated || !is_same_place(Path(*activated), checkout, host);
}

/// Whether an entry that is not at `checkout` has the scripts `scripts_name`, or the scripts folder holds them for
/// another checkout. An entry that records none will take those of its name, as it did before it recorded any.
bool held_elsewhere(std::string_view scripts_name, const Path& checkout, const Path& directory,
                    const Installations& entries, Host host) {
  const Path script = directory / activation_script_name(scripts_name, host);
  if (activates_another(script, checkout, host)) {
    return true;
  }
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

/// The run's pending entry of `paths`, when it is among `entries`.
template <typename Entries>
auto* pending_entry_of(const Settings& settings, const VersionPaths& paths, Entries& entries) {
  decltype(&*entries.begin()) found = nullptr;
  if (const auto& pending = settings.pending_installation_ids) {
    if (const auto id = pending->find(paths.actual_version); id != pending->end()) {
      const auto entry = std::ranges::find(entries, id->second, &OrvikInstallation::id);
      found = entry == entries.end() ? nullptr : &*entry;
    }
  }
  return found;
}

/// The run's pending entry of `paths`, when it lies where the version no longer does. An entry that a repair completes
/// again stays where it is until the repair has finished.
template <typename Entries>
auto* left_behind(const Settings& settings, const VersionPaths& paths, Entries& entries) {
  auto* entry = pending_entry_of(settings, paths, entries);
  const bool left =
      entry && entry->status == InstallationStatus::InProgress && !lies_at(*entry, paths.orvik_path, current_host());
  return left ? entry : nullptr;
}

/// The places of this run's versions, which its questions may have changed since the pending entries were written.
std::vector<VersionPaths> version_places(const Settings& settings) {
  std::vector<VersionPaths> places;
  for (const auto& version : settings.orvik_versions.value_or(Strings())) {
    if (auto paths = settings.get_version_paths(version)) {
      places.push_back(std::move(*paths));
    }
  }
  return places;
}

bool moves_pending_entries(const Settings& settings, const Installations& entries) {
  return std::ranges::any_of(version_places(settings),
                             [&](const VersionPaths& paths) { return left_behind(settings, paths, entries); });
}

void settle_beside(Settings& settings, const Installations& entries) {
  if (!settings.scripts_names) {
    settings.scripts_names.emplace();
  }
  for (const auto& paths : version_places(settings)) {
    auto& settled = (*settings.scripts_names)[paths.orvik_path.text()];
    // What the place had settled is the name of these paths' scripts while it still holds for their name.
    if (settled != paths.scripts_name) {
      settled = scripts_name_for(paths.actual_version, paths.orvik_path, paths.activation_script_path, entries);
    }
  }
}

/// Moves each pending entry of this run that its version has left to where the version now lies, and settles the
/// scripts beside the others. What it recorded at the place where it was written is no installation elsewhere, and
/// what it records now is what the run will write.
void follow_versions(Settings& settings, Installations& entries) {
  std::vector<OrvikInstallation*> moved;
  for (const auto& paths : version_places(settings)) {
    if (auto* entry = left_behind(settings, paths, entries)) {
      entry->path = paths.orvik_path.text();
      entry->orvik_tools_path = paths.tool_install_directory.text();
      entry->activation_script.reset();
      moved.push_back(entry);
    }
  }
  settle_beside(settings, entries);
  // The paths again, now that they name the scripts settled for them.
  for (const auto& paths : version_places(settings)) {
    auto* entry = pending_entry_of(settings, paths, entries);
    if (entry && contains(moved, entry)) {
      entry->activation_script = paths.activation_script.text();
    }
  }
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
  const Path file = installations_file_of(settings);
  const Installations entries = load_installations(file).value_or(Installations());
  if (!moves_pending_entries(settings, entries)) {
    settle_beside(settings, entries);
    return;
  }
  // Under the file's lock, so that another run that settles its scripts meanwhile sees where these are going.
  const auto followed = change_installations_file(file, [&](OrvikConfig& config) {
    follow_versions(settings, config.orvik_installed);
    return Result<void>();
  });
  if (!followed) {
    log::warn("Failed to record the new places of this run's pending entries: {}", followed.error());
    Installations moved = entries;
    follow_versions(settings, moved);
  }
}

}  // namespace qob
