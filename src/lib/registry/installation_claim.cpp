#include "registry/installation_claim.hpp"

#include <algorithm>

#include "base/letter_case.hpp"
#include "base/log.hpp"
#include "base/sha256.hpp"
#include "base/translate.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/host.hpp"
#include "host/path_forms.hpp"
#include "host/processes/work_stop.hpp"
#include "registry/installations_file.hpp"

namespace qob {
namespace {

/// Windows takes either case of a letter for the other in a path, in every script: folded as the comparison of places
/// folds them (`is_same_place`), so that two spellings of one folder that entries take for one meet one claim.
std::string comparable(const Path& path) {
  return on_windows() ? fold_case(path.text()) : path.text();
}

constexpr std::string_view kPlacePrefix = "installation-";

constexpr std::string_view kReplacedSuffix = ".replaced";

/// The place whose claim `name`, a file in its folder, belongs to, if it ends in `suffix`.
std::optional<std::string> place_of(const std::string& name, std::string_view suffix) {
  const std::string prefix = fmt::format(".{}", kPlacePrefix);
  if (name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix)) {
    return name.substr(1, name.size() - 1 - suffix.size());
  }
  return std::nullopt;
}

/// A run that was killed while it held a claim leaves its lock file and the ids that it replaced, which no later claim
/// of another installation would take away: each claim takes away those that nobody holds, in a way that never fails a
/// claim meanwhile.
void take_away_abandoned_locks(const Path& folder) {
  const Path sample = WorkClaim::lock_file(folder / kPlacePrefix, ClaimKind::Installation);
  const std::string lock_suffix = sample.name().substr(kPlacePrefix.size() + 1);
  for (const auto& entry : list_directory(folder).value_or(std::vector<DirectoryEntry>())) {
    if (const auto place = place_of(entry.name, lock_suffix)) {
      WorkClaim::take_away_if_abandoned(folder / *place, ClaimKind::Installation);
    } else if (const auto recorded = place_of(entry.name, kReplacedSuffix);
               recorded && !WorkClaim::is_held(folder / *recorded, ClaimKind::Installation)) {
      if (const auto removed = remove_file(folder / entry.name); !removed) {
        log::debug("Failed to take away the ids that a killed run replaced: {}", removed.error());
      }
    }
  }
}

/// Hidden beside the claim's lock file: the checkout on the first line, then an id on each.
Result<Path> replaced_ids_file(const Path& checkout, const Path& installations_file) {
  QOB_TRY(const Path place, installation_claim_place(checkout, installations_file));
  return place.parent() / fmt::format(".{}{}", place.name(), kReplacedSuffix);
}

}  // namespace

Result<void> record_replaced_ids(const Path& checkout, const Path& installations_file, const Strings& ids) {
  QOB_TRY(const Path file, replaced_ids_file(checkout, installations_file));
  if (contains(checkout.text(), "\n")) {
    return {};  // A line of its own could not hold it; such a place is found by its entry alone.
  }
  QOB_CHECK(ensure_path(file.parent()));
  return replace_file(file, fmt::format("{}\n{}\n", checkout.text(), join(ids, "\n")));
}

void forget_replaced_ids(const Path& checkout, const Path& installations_file) {
  if (const auto file = replaced_ids_file(checkout, installations_file); file && exists(*file)) {
    if (const auto removed = remove_file(*file); !removed) {
      log::debug("Failed to take away the ids that this run replaced: {}", removed.error());
    }
  }
}

std::optional<Path> checkout_replacing(std::string_view id, const Path& installations_file) {
  const auto folder = as_on_disk(expand_tilde(installations_file)).map(&Path::parent);
  if (!folder) {
    return std::nullopt;
  }
  for (const auto& entry : list_directory(*folder).value_or(std::vector<DirectoryEntry>())) {
    const auto place = place_of(entry.name, kReplacedSuffix);
    if (!place) {
      continue;
    }
    const auto lines = split_lines(read_text_file(*folder / entry.name).value_or(""));
    if (lines.size() > 1 && std::ranges::find(lines.begin() + 1, lines.end(), id) != lines.end() &&
        WorkClaim::is_held(*folder / *place, ClaimKind::Installation)) {
      return Path(lines.front());
    }
  }
  return std::nullopt;
}

Result<Path> installation_claim_place(const Path& checkout, const Path& installations_file) {
  // Where the checkout lies on the disk, whether it is there yet or not: a name would not do, as entries may share one
  // and be renamed, and a path may be spelled in many ways.
  QOB_TRY(const Path where, as_on_disk(expand_tilde(checkout)));
  QOB_TRY(const Path folder, as_on_disk(expand_tilde(installations_file)).map(&Path::parent));
  return folder / fmt::format("{}{}", kPlacePrefix, sha256_hex(comparable(where)).substr(0, 32));
}

Result<void> InstallationClaims::take(const Path& checkout, const Path& installations_file, WhenClaimed when) {
  QOB_TRY(const Path place, installation_claim_place(checkout, installations_file));
  if (held_.contains(place.text())) {
    return {};
  }
  QOB_CHECK(ensure_path(place.parent()));
  take_away_abandoned_locks(place.parent());
  if (when == WhenClaimed::Refuse) {
    QOB_TRY(auto claim, WorkClaim::try_take(place, ClaimKind::Installation));
    if (!claim) {
      return fail(translate("installations.claimed", {{"path", checkout}}));
    }
    held_.emplace(place.text(), std::move(*claim));
    return {};
  }
  QOB_TRY(auto claim, WorkClaim::take(
                          place, ClaimKind::Installation,
                          [&] {
                            log::info(translate("installations.waiting", {{"path", checkout}}));
                          },
                          current_work_token()));
  held_.emplace(place.text(), std::move(claim));
  return {};
}

bool another_run_holds(const Path& checkout, const Path& installations_file) {
  const auto place = installation_claim_place(checkout, installations_file);
  if (!place || !is_directory(place->parent())) {
    return false;
  }
  return WorkClaim::is_held(*place, ClaimKind::Installation);
}

bool another_run_is_at_work_on(const OrvikInstallation& entry, const Path& installations_file) {
  return !entry.path.empty() && !lies_in_another_users_home(installations_file.parent()) &&
         another_run_holds(Path(entry.path), installations_file);
}

Result<void> InstallationClaims::take_for(const Settings& settings) {
  const Path file = installations_file_of(settings);
  for (const auto& version : settings.orvik_versions.value_or(Strings())) {
    // A place that cannot be had is refused later, by the steps that need it, and nobody can work there meanwhile.
    if (const auto paths = settings.get_version_paths(version)) {
      QOB_CHECK(take(paths->orvik_path, file, WhenClaimed::Refuse));
    }
  }
  return {};
}

}  // namespace qob
