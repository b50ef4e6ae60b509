#include "registry/install_entries.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/log.hpp"
#include "base/translate.hpp"
#include "base/uuid.hpp"
#include "git/git_executable.hpp"
#include "git/staged_checkout.hpp"
#include "host/backup.hpp"
#include "host/claims/file_lock.hpp"
#include "host/claims/work_claim.hpp"
#include "host/files.hpp"
#include "host/path_forms.hpp"
#include "registry/entry_scripts.hpp"
#include "registry/installation_claim.hpp"
#include "registry/installation_places.hpp"
#include "registry/installations_file.hpp"
#include "registry/own_scripts.hpp"
#include "settings/binary_copy.hpp"

namespace qob {
namespace {

using PendingIds = std::map<std::string, std::string>;

/// A version of this run, with where it went.
struct PlacedVersion {
  std::string version;
  VersionPaths paths;
};

Result<std::vector<PlacedVersion>> place_versions(const Settings& settings) {
  std::vector<PlacedVersion> placed;
  for (const auto& version : settings.orvik_versions.value_or(Strings())) {
    QOB_TRY(auto paths, settings.get_version_paths(version));
    placed.push_back({version, std::move(paths)});
  }
  return placed;
}

std::string new_installation_id() {
  return "qev-orvik-" + random_uuid_digits();
}

OrvikInstallation pending_entry(std::string id, const VersionPaths& paths) {
  return {.id = std::move(id),
          .orvik_tools_path = paths.tool_install_directory.text(),
          .name = paths.actual_version,
          .path = paths.orvik_path.text(),
          .status = InstallationStatus::InProgress};
}

/// A damaged file must neither stop an installation nor be lost to it.
Result<OrvikConfig> read_or_start_anew(const Path& file) {
  auto config = OrvikConfig::from_file(file);
  if (config) {
    return config;
  }
  if (exists(file)) {
    const auto backup = back_up_file(file);
    if (!backup) {
      return config;
    }
    log::warn(translate("backup.damaged_file_kept",
                        {{"file", file.text()}, {"backup", backup->text()}, {"error", config.error()}}));
  }
  return OrvikConfig{.git_path = find_git_executable().value_or("")};
}

Result<void> write_entries(const Settings& settings, const std::function<void(OrvikConfig&)>& change) {
  const Path file = installations_file_of(settings);
  QOB_TRY(const auto lock, lock_installations_file(file));
  QOB_TRY(auto config, read_or_start_anew(file));
  change(config);
  return config.to_file(file);
}

/// A repair goes by this copy, in whatever working directory it runs.
Result<std::string> copy_to_store(Settings settings) {
  for (auto* path : {&settings.path, &settings.use_local_archive}) {
    if (*path) {
      QOB_TRY(*path, path_to_record(**path));
    }
  }
  if (auto& scripts = settings.activation_script_path_override) {
    QOB_TRY(scripts, path_to_record(*scripts).map(&Path::text));
  }
  return serialize_settings_binary(settings).map_error(context("Failed to serialize settings"));
}

/// The questions of a run can change its versions, and their names, after the pending entries were written.
void drop_abandoned_entries(OrvikConfig& config, PendingIds pending, const std::vector<PlacedVersion>& versions) {
  for (const auto& placed : versions) {
    pending.erase(placed.paths.actual_version);
  }
  std::erase_if(config.orvik_installed, [&](const OrvikInstallation& entry) {
    return entry.status == InstallationStatus::InProgress &&
           std::ranges::any_of(pending, [&](const auto& abandoned) { return abandoned.second == entry.id; });
  });
}

/// A removal marks the entry `broken` before the checkout goes, and drops it after, so a checkout that this run made
/// may be gone by now. Such an entry must not become `finished`. An entry that is gone while its checkout is there was
/// taken over by another run at the same place, and is written anew.
bool removed_meanwhile(const OrvikConfig& config, const PendingIds& pending, const VersionPaths& paths) {
  const auto known = pending.find(paths.actual_version);
  if (known == pending.end()) {
    return false;
  }
  const auto entry = std::ranges::find(config.orvik_installed, known->second, &OrvikInstallation::id);
  return entry == config.orvik_installed.end() ? !exists(paths.orvik_path)
                                               : entry->status == InstallationStatus::Broken;
}

/// Returns the entry as it was, when there was one with scripts: a repair completes it again.
std::optional<OrvikInstallation> finish_entry(OrvikConfig& config, const PendingIds& pending, const VersionPaths& paths,
                                              const std::string& copy) {
  const auto known = pending.find(paths.actual_version);
  const std::string id = known == pending.end() ? new_installation_id() : known->second;
  const auto existing = std::ranges::find(config.orvik_installed, id, &OrvikInstallation::id);
  std::optional<OrvikInstallation> before;
  if (existing != config.orvik_installed.end() && existing->activation_script) {
    before = *existing;
  }
  if (!config.complete_installation(id, paths, copy)) {
    config.add_installation(pending_entry(id, paths));
    config.complete_installation(id, paths, copy);
  }
  if (config.orvik_selected_id.empty()) {
    config.orvik_selected_id = id;
  }
  return before;
}

/// A repair after a rename writes the scripts under the new name, and the entry then records those: the ones of the
/// old name would be left behind by its removal.
void remove_scripts_of_former_names(const OrvikConfig& config, const Installations& completed_again) {
  for (const auto& before : completed_again) {
    const auto repaired = std::ranges::find(config.orvik_installed, before.id, &OrvikInstallation::id);
    if (repaired == config.orvik_installed.end()) {
      continue;
    }
    Installations others = config.orvik_installed;
    std::erase_if(others, [&](const OrvikInstallation& entry) { return entry.id == before.id; });
    remove_scripts_of_former_name(before, *repaired, others);
  }
}

/// The entries of `before` that `after` no longer holds.
Installations entries_gone(const Installations& before, const Installations& after) {
  Installations gone;
  std::ranges::copy_if(before, std::back_inserter(gone), [&](const OrvikInstallation& entry) {
    return std::ranges::find(after, entry.id, &OrvikInstallation::id) == after.end();
  });
  return gone;
}

/// A pending entry records the scripts that it is to have, so that another run that installs the same name elsewhere
/// meanwhile leaves them to it, and keeps those of an entry at its place that are of its name.
void add_pending_entry(OrvikConfig& config, Settings& settings, const std::string& id, const VersionPaths& paths) {
  const Installations before = config.orvik_installed;
  config.add_installation(pending_entry(id, paths));
  const std::string scripts_name =
      scripts_name_for(paths.actual_version, paths.orvik_path, paths.activation_script_path, before);
  config.orvik_installed.back().activation_script =
      (paths.activation_script_path / activation_script_name(scripts_name)).text();
  (*settings.scripts_names)[paths.orvik_path.text()] = scripts_name;
  for (const auto& replaced : entries_gone(before, config.orvik_installed)) {
    if (replaced.activation_script) {
      (*settings.replaced_scripts)[*replaced.activation_script] = replaced.path;
    }
  }
}

/// The entries that this run's pending ones took the place of, as far as their scripts go, at the places where it
/// finishes now.
Installations replaced_entries(const Settings& settings, const std::vector<PlacedVersion>& versions,
                               const std::function<bool(const std::string&)>& to_finish) {
  Installations replaced;
  for (const auto& [script, checkout] : settings.replaced_scripts.value_or(std::map<std::string, std::string>())) {
    const bool finished_there = std::ranges::any_of(versions, [&](const PlacedVersion& placed) {
      return to_finish(placed.version) && is_same_place(expand_tilde(checkout), placed.paths.orvik_path);
    });
    if (finished_there) {
      replaced.push_back({.activation_script = script, .path = checkout});
    }
  }
  return replaced;
}

/// A Ctrl-C may come while this run holds the file's lock on another thread, which then cannot go on to let it go.
constexpr std::chrono::seconds kLongestInterruptedWait{2};

enum class Waiting { AsLongAsNeeded, Briefly };

Result<std::optional<FileLock>> lock_for_taking_back(const Path& file, Waiting waiting) {
  if (waiting == Waiting::AsLongAsNeeded) {
    return lock_installations_file(file).map([](FileLock lock) { return std::optional(std::move(lock)); });
  }
  const auto deadline = std::chrono::steady_clock::now() + kLongestInterruptedWait;
  for (;;) {
    QOB_TRY(auto lock, FileLock::try_acquire(file));
    if (lock || std::chrono::steady_clock::now() > deadline) {
      return lock;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

/// The folders from `place` up that are not there yet, the deepest first.
std::vector<Path> missing_folders(const Path& place) {
  std::vector<Path> missing;
  for (Path folder = place; !folder.empty() && !exists(folder) && folder.parent() != folder; folder = folder.parent()) {
    missing.push_back(folder);
  }
  return missing;
}

/// The place of the claim that keeps the pending entry `id`, in the folder of the installations file.
std::optional<Path> entry_claim_place(const Path& file, const std::string& id) {
  // An id comes from the file, and must not lead elsewhere.
  return is_plain_name(id) ? std::optional(file.parent() / id) : std::nullopt;
}

/// Whether the entry is one that another run has written as pending and may still finish or take back itself.
bool is_live_runs_pending_entry(const Path& file, const OrvikInstallation& entry) {
  const auto place = entry_claim_place(file, entry.id);
  return entry.status == InstallationStatus::InProgress && place && WorkClaim::is_held(*place, ClaimKind::Entry);
}

/// A run that was killed leaves the lock files of its entries' claims, which no later claim would take again.
void take_away_abandoned_entry_claims(const Path& file) {
  const std::string suffix = WorkClaim::lock_file(file.parent() / "x", ClaimKind::Entry).name().substr(2);
  for (const auto& found : list_directory(file.parent()).value_or(std::vector<DirectoryEntry>())) {
    const std::string& name = found.name;
    if (name.size() > suffix.size() + 1 && name.starts_with('.') && name.ends_with(suffix)) {
      if (const auto place = entry_claim_place(file, name.substr(1, name.size() - 1 - suffix.size()))) {
        WorkClaim::take_away_if_abandoned(*place, ClaimKind::Entry);
      }
    }
  }
}

}  // namespace

struct PendingEntries::State {
  struct Version {
    std::string id;
    Path place;
    bool place_was_there = false;
    /// The folders of the place that were not there: those that are empty as the entry is taken back go with it.
    std::vector<Path> missing;
    /// Whether the checkout is in place, or one that was there began to change.
    bool begun = false;
    /// The entries at its place that the pending one took the place of.
    Installations replaced;
  };

  Path file;
  std::string selected_before;
  std::map<std::string, Version, std::less<>> versions;
  /// Held until the run has finished or taken back its entries, so that another run never gives one of them back.
  std::vector<WorkClaim> claims;
  std::mutex mutex;
  bool ended = false;
};

namespace {

/// A checkout is moved into place whole, so a place that was missing and is empty still holds nothing of this run's,
/// whatever moment it ended at; one that was there counts as changed once the run began to work on it.
bool made_something(const PendingEntries::State::Version& version) {
  return version.begun && (version.place_was_there || holds_data(version.place));
}

/// What the run made on its way to a place where it put nothing would stand empty in a later run's way.
void remove_folders_made(const PendingEntries::State::Version& version) {
  for (const Path& folder : version.missing) {
    if (!remove_empty_directory(folder) && exists(folder)) {
      return;
    }
  }
}

/// Puts back what the entry replaced where it stood, unless the entry is no longer the run's to take back.
bool take_back_entry(OrvikConfig& config, const PendingEntries::State::Version& version) {
  auto& entries = config.orvik_installed;
  const auto entry = std::ranges::find(entries, version.id, &OrvikInstallation::id);
  if (entry == entries.end() || entry->status != InstallationStatus::InProgress) {
    return false;
  }
  Installations back = version.replaced;
  std::erase_if(back, [&](const OrvikInstallation& replaced) {
    return std::ranges::count(entries, replaced.id, &OrvikInstallation::id) > 0;
  });
  entries.insert(entries.erase(entry), back.begin(), back.end());
  return true;
}

void restore_selection(OrvikConfig& config, const PendingEntries::State& state, const Strings& taken_back) {
  if (!contains(taken_back, config.orvik_selected_id)) {
    return;
  }
  const bool was_there = std::ranges::count(config.orvik_installed, state.selected_before, &OrvikInstallation::id) > 0;
  config.orvik_selected_id = was_there ? state.selected_before : std::string();
}

Result<void> take_back_entries(const PendingEntries::State& state, Waiting waiting) {
  QOB_TRY(const auto lock, lock_for_taking_back(state.file, waiting));
  if (!lock) {
    return fail("{} stayed locked", state.file);
  }
  QOB_TRY(auto config, OrvikConfig::from_file(state.file));
  Strings taken_back;
  std::vector<const PendingEntries::State::Version*> vacated;
  for (const auto& [name, version] : state.versions) {
    if (!made_something(version) && take_back_entry(config, version)) {
      taken_back.push_back(version.id);
      vacated.push_back(&version);
    }
  }
  if (taken_back.empty()) {
    return {};
  }
  restore_selection(config, state, taken_back);
  QOB_CHECK(config.to_file(state.file));
  // Only where the entry was still this run's: another run that took the place over may be about to fill them.
  for (const auto* version : vacated) {
    remove_folders_made(*version);
  }
  return {};
}

/// A command by the id of an entry that a pending one replaced waits for this run, and then finds what it left there.
void record_replaced(const PendingEntries::State& state) {
  for (const auto& [name, version] : state.versions) {
    Strings ids;
    std::ranges::transform(version.replaced, std::back_inserter(ids), &OrvikInstallation::id);
    if (const auto recorded = ids.empty() ? Result<void>() : record_replaced_ids(version.place, state.file, ids);
        !recorded) {
      log::warn("Failed to record the entries that this run replaced: {}", recorded.error());
    }
  }
}

void forget_replaced(const PendingEntries::State& state) {
  for (const auto& [name, version] : state.versions) {
    if (!version.replaced.empty()) {
      forget_replaced_ids(version.place, state.file);
    }
  }
}

void take_back(PendingEntries::State& state, Waiting waiting) {
  const std::scoped_lock lock(state.mutex);
  if (std::exchange(state.ended, true)) {
    return;
  }
  if (const auto taken = take_back_entries(state, waiting); !taken) {
    log::warn("Failed to take away the entries of the versions that this run did not begin: {}", taken.error());
  }
  forget_replaced(state);
  // Those of runs that were killed while this one worked.
  take_away_abandoned_entry_claims(state.file);
}

Result<void> finish_entries(const Settings& settings, const std::function<bool(const std::string&)>& to_finish) {
  QOB_TRY(const auto copy, copy_to_store(settings));
  if (!settings.orvik_versions) {
    return {};
  }
  QOB_TRY(const auto versions, place_versions(settings));
  const PendingIds pending = settings.pending_installation_ids.value_or(PendingIds());
  std::vector<const VersionPaths*> removed;
  Installations completed_again;
  Installations replaced = replaced_entries(settings, versions, to_finish);
  OrvikConfig written;
  QOB_CHECK(write_entries(settings, [&](OrvikConfig& config) {
    const Installations before = config.orvik_installed;
    drop_abandoned_entries(config, pending, versions);
    if (!config.selected_installation()) {
      config.orvik_selected_id.clear();
    }
    for (const auto& [version, paths] : versions) {
      if (!to_finish(version)) {
        continue;
      }
      if (removed_meanwhile(config, pending, paths)) {
        removed.push_back(&paths);
      } else if (auto before = finish_entry(config, pending, paths, copy)) {
        completed_again.push_back(std::move(*before));
      }
    }
    std::ranges::move(entries_gone(before, config.orvik_installed), std::back_inserter(replaced));
    written = config;
  }));
  // Only once the entries no longer record them.
  remove_scripts_of_former_names(written, completed_again);
  for (const auto& gone : replaced) {
    remove_scripts_left_by(gone, written.orvik_installed);
  }
  if (!removed.empty()) {
    return fail(translate("install.removed_meanwhile",
                          {{"version", removed.front()->actual_version}, {"path", removed.front()->orvik_path}}));
  }
  return {};
}

Result<void> claim_new_ids(PendingEntries::State& state, const std::vector<PlacedVersion>& versions,
                           PendingIds& pending) {
  for (const auto& placed : versions) {
    const std::string id = new_installation_id();
    QOB_TRY(auto claim, WorkClaim::try_take(state.file.parent() / id, ClaimKind::Entry));
    if (!claim) {
      return fail("The pending entry {} is claimed already", id);
    }
    state.claims.push_back(std::move(*claim));
    pending[placed.paths.actual_version] = id;
  }
  return {};
}

}  // namespace

Result<void> ensure_installations_file(const Settings& settings) {
  if (const Path file = installations_file_of(settings); exists(file)) {
    log::info("QEV-ORVIK JSON file already exists at: {}", file);
    return {};
  }
  return settings.orvik_versions ? write_entries(settings, [](OrvikConfig&) {}) : Result<void>();
}

Result<PendingEntries> PendingEntries::write(Settings& settings) {
  QOB_CHECK(find_git_executable().map_error(context("Failed to get git path")));
  QOB_TRY(const auto versions, place_versions(settings));
  auto state = std::make_shared<State>();
  state->file = installations_file_of(settings);
  PendingIds pending;
  settings.scripts_names.emplace();
  settings.replaced_scripts.emplace();
  Result<void> claimed;
  QOB_CHECK(write_entries(settings, [&](OrvikConfig& config) {
    take_away_abandoned_entry_claims(state->file);
    // Claimed before they are written, so that no other run reads one of them unclaimed.
    claimed = claim_new_ids(*state, versions, pending);
    if (!claimed) {
      return;
    }
    state->selected_before = config.orvik_selected_id;
    for (const auto& [version, paths] : versions) {
      const std::string& id = pending[paths.actual_version];
      state->versions[paths.actual_version] = {.id = id,
                                               .place = paths.orvik_path,
                                               .place_was_there = exists(paths.orvik_path),
                                               .missing = missing_folders(paths.orvik_path)};
      Installations before = config.orvik_installed;
      add_pending_entry(config, settings, id, paths);
      // Another run's pending entry is that run's to finish or take back.
      std::erase_if(before, [&](const OrvikInstallation& entry) {
        return std::ranges::count(config.orvik_installed, entry.id, &OrvikInstallation::id) > 0 ||
               is_live_runs_pending_entry(state->file, entry);
      });
      state->versions[paths.actual_version].replaced = std::move(before);
    }
    // Before the file no longer holds them.
    record_replaced(*state);
  }));
  QOB_CHECK(claimed);
  settings.pending_installation_ids = std::move(pending);
  return PendingEntries(std::move(state));
}

PendingEntries::PendingEntries(std::shared_ptr<State> state)
    : state_(std::move(state)), at_interrupt_([state = state_] { take_back(*state, Waiting::Briefly); }) {}

PendingEntries::~PendingEntries() {
  if (state_) {
    take_back(*state_, Waiting::AsLongAsNeeded);
  }
}

void PendingEntries::begin_at_place(const std::string& name) const {
  const std::scoped_lock lock(state_->mutex);
  if (const auto found = state_->versions.find(name); found != state_->versions.end()) {
    found->second.begun = true;
  }
}

void PendingEntries::follow_places(const Settings& settings) const {
  const std::scoped_lock lock(state_->mutex);
  for (const auto& [name, paths] : place_versions(settings).value_or(std::vector<PlacedVersion>())) {
    const auto found = state_->versions.find(paths.actual_version);
    if (found == state_->versions.end() || is_same_place(found->second.place, paths.orvik_path)) {
      continue;
    }
    auto& version = found->second;
    version.place = paths.orvik_path;
    version.place_was_there = exists(paths.orvik_path);
    version.missing = missing_folders(paths.orvik_path);
  }
}

Result<void> finish_installation_entry(const Settings& settings, const std::string& version) {
  return finish_entries(settings, [&](const std::string& candidate) { return candidate == version; });
}

Result<void> save_installations_file(const Settings& settings, const Strings& unfinished_versions) {
  return finish_entries(settings, [&](const std::string& version) { return !contains(unfinished_versions, version); });
}

}  // namespace qob
