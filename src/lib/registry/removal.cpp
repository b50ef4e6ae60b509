#include "registry/removal.hpp"

#include <algorithm>
#include <functional>

#include "base/log.hpp"
#include "base/translate.hpp"
#include "catalogue/version_names.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/path_forms.hpp"
#include "host/temporary.hpp"
#include "host/trees.hpp"
#include "registry/entry_scripts.hpp"
#include "registry/installation_places.hpp"
#include "registry/installations_file.hpp"
#include "registry/installed_versions.hpp"
#include "registry/named_installation.hpp"

namespace qob {
namespace {

Path resolved(const Path& path) {
  return canonical_path(path).value_or(path);
}

/// An entry's path may come unchecked from an imported file, and name anything.
bool may_be_removed(const Path& directory) {
  if (!directory.is_absolute()) {
    return false;
  }
  const Path target = resolved(directory);
  const auto home = home_directory();
  return !target.parent().empty() && !(home && resolved(*home).starts_with(target));
}

void remove_parent_if_empty(const Path& parent) {
  const auto content = list_directory(parent);
  if (!content) {
    log::warn("Could not check or remove parent directory: {}", content.error());
  } else if (content->empty() && may_be_removed(parent)) {
    if (const auto removed = remove_empty_directory(parent); !removed) {
      log::warn("Failed to remove empty parent directory: {}", removed.error());
    }
  }
}

/// An older release recorded names that the host cannot hold, such as one too long for a file name. Nothing was made
/// under them, and a call with one fails, or reaches a device on Windows.
bool can_exist(const Path& path) {
  // A root such as "C:\" passes as well.
  return std::ranges::all_of(path.components(),
                             [](const std::string& name) { return name == ".." || is_possible_file_name(name); });
}

/// Where the checkout is to go from, unless it stays: when it is kept, or another entry uses it, or it cannot exist.
Result<std::optional<Path>> checkout_to_take(const OrvikInstallation& installation, const Installations& others,
                                             Checkout checkout) {
  Path directory = expand_tilde(installation.path);
  if (checkout == Checkout::Keep) {
    return std::nullopt;
  }
  if (!can_exist(directory)) {
    log::warn("There is nothing to remove at {}, which cannot exist on this system", directory);
    return std::nullopt;
  }
  if (!may_be_removed(directory)) {
    return fail("Refusing to remove '{}'", installation.path);
  }
  if (std::ranges::any_of(
          others, [&](const auto& other) { return directory == other.path || other.lies_at(installation.path); })) {
    return std::nullopt;
  }
  // Older releases let one checkout lie inside another's, and deleting the outer one would take the inner along.
  if (const auto inside = installation_inside(directory, others)) {
    return fail(
        translate("installations.removal_holds",
                  {{"checkout", directory},
                   {"other", translate("installations.installed", {{"name", inside->name}, {"path", inside->path}})}}));
  }
  return directory;
}

Result<void> change_entry(const Path& file, const std::function<bool(OrvikConfig&)>& change) {
  return change_installations_file(file, [&](OrvikConfig& config) -> Result<void> {
    if (!change(config)) {
      return fail("Failed to remove installation from config file");
    }
    return {};
  });
}

Result<void> mark(const OrvikInstallation& installation, InstallationStatus status, const Path& file) {
  return change_entry(file, [&](OrvikConfig& config) { return config.mark_installation(installation, status); });
}

/// Once the deletion has begun, the checkout is no longer whole, but what is left goes back to its place, where the
/// user looks for it and the same removal finds it again.
void put_back(const Path& aside, const Path& directory) {
  if (const auto back = rename_path(aside, directory); !back) {
    log::error("Failed to put {} back from {}: {}", directory, aside, back.error());
  }
}

void restore_status(const OrvikInstallation& installation, const Path& file) {
  if (const auto restored = mark(installation, installation.status, file); !restored) {
    log::warn("Failed to mark {} as {} again: {}", installation.name, status_name(installation.status),
              restored.error());
  }
}

/// The entry counts as broken while the checkout goes: a removal that is killed meanwhile leaves nothing that passes
/// for whole, and the same removal finishes it. The checkout goes under a hidden name in its own folder first, so that
/// it is whole or gone at its place, and a later removal there sweeps up what a killed one left. Only a checkout that
/// could not even be moved aside is whole after a failure, and only then is the entry as it was.
Result<void> delete_checkout(const OrvikInstallation& installation, const Path& directory, const Path& file) {
  if (const auto status = link_status(directory); !status && status.error().kind == ErrorKind::NotFound) {
    log::warn("Directory {} does not exist, didn't remove", directory);
  } else {
    QOB_CHECK(mark(installation, InstallationStatus::Broken, file));
    const Path aside = hidden_sibling(directory);
    if (const auto moved = rename_path(directory, aside); !moved) {
      restore_status(installation, file);
      return fail(context("Failed to remove installation folder")(moved.error()));
    }
    if (const auto deleted = remove_tree(aside); !deleted) {
      put_back(aside, directory);
      return fail(context("Failed to remove installation folder")(deleted.error()));
    }
  }
  // Also what killed removals left beside it.
  remove_abandoned_directories(directory.parent());
  remove_parent_if_empty(directory.parent());
  return {};
}

/// The one installation that `identifier` names.
Result<OrvikInstallation> the_one_to_remove(const Installations& installations, std::string_view identifier) {
  const Installations named = installations_to_remove(installations, identifier);
  if (named.empty()) {
    return not_installed(identifier);
  }
  if (named.size() > 1) {
    return fail(translate("remove.several_named",
                          {{"count", named.size()}, {"name", identifier}, {"matches", listed(named, "remove.match")}}));
  }
  return named.front();
}

Result<void> remove_entry(const OrvikInstallation& installation, const Path& file) {
  QOB_CHECK(change_entry(file, [&](OrvikConfig& config) { return config.remove_installation(installation); }));
  log::debug("Removed installation from config file");
  return {};
}

}  // namespace

std::string listed(const Installations& installations, std::string_view key) {
  Strings matches;
  for (const auto& match : installations) {
    matches.push_back(translate(key, {{"id", match.id}, {"name", match.name}, {"path", match.path}}));
  }
  return join(matches, translate("remove.match_separator"));
}

Installations installations_to_remove(const Installations& installations, std::string_view identifier) {
  Installations named;
  for (const auto test : {&OrvikInstallation::id, &OrvikInstallation::name}) {
    std::ranges::copy_if(installations, std::back_inserter(named),
                         [&](const OrvikInstallation& entry) { return entry.*test == identifier; });
    if (!named.empty()) {
      break;
    }
  }
  return named;
}

Result<std::string> remove_single_orvik_version(std::string_view identifier, Checkout checkout,
                                                const std::optional<Path>& file, WhenClaimed when) {
  const Path installations_file = file.value_or(get_default_config_path());
  InstallationClaims claims;
  // A run that had it meanwhile may have finished the entry, replaced or removed it. The file is not locked from here
  // on: a checkout is slow to delete, and no terminal could open until then.
  QOB_TRY(const auto named, claim_named_installation(identifier, the_one_to_remove, installations_file, when, claims));
  if (!named) {
    // What was asked for is so, and a purge that met another removal of the same entry did not fail.
    log::info(translate("installations.removed_meanwhile", {{"name", identifier}}));
    return fmt::format("Version {} removed", identifier);
  }
  QOB_TRY(auto config, get_orvik_config(file));
  const OrvikInstallation installation = *named;
  if (checkout == Checkout::Keep && installation.status == InstallationStatus::Finished) {
    return fail(translate("remove.finished_meanwhile", {{"name", installation.name}, {"path", installation.path}}));
  }
  config.remove_installation(installation);
  const Installations& others = config.orvik_installed;
  if (const Path path = installation.path; path.name().empty() && path.parent().empty()) {
    return fail("Installation path '{}' has no parent directory", path);
  }

  const bool keep_scripts = script_serves_another(installation, others);
  QOB_TRY(const auto taken, checkout_to_take(installation, others, checkout));
  // The entry goes last, so that whatever ends this the same removal can be run again.
  if (taken) {
    QOB_CHECK(delete_checkout(installation, *taken, installations_file));
  }
  if (installation.activation_script && !keep_scripts) {
    QOB_CHECK(remove_scripts(expand_tilde(*installation.activation_script), installation.name));
  }
  const bool shortcut_handled = keep_scripts || remove_shortcut(installation.activation_script);
  QOB_CHECK(remove_entry(installation, installations_file));
  if (!shortcut_handled) {
    return fmt::format("Version {} removed, but failed to remove desktop shortcut", identifier);
  }
  return fmt::format("Version {} removed", identifier);
}

Installations in_order_of_removal(Installations installations) {
  // Those that hold none keep their order; of the others, one inside another has more parts to its path.
  const auto holds_none = [&](const OrvikInstallation& installation) {
    return !installation_inside(expand_tilde(installation.path), installations);
  };
  Installations ordered;
  std::ranges::copy_if(installations, std::back_inserter(ordered), holds_none);
  const auto first_holder = static_cast<std::ptrdiff_t>(ordered.size());
  std::ranges::remove_copy_if(installations, std::back_inserter(ordered), holds_none);
  std::stable_sort(ordered.begin() + first_holder, ordered.end(), [](const auto& left, const auto& right) {
    return expand_tilde(left.path).components().size() > expand_tilde(right.path).components().size();
  });
  return ordered;
}

}  // namespace qob
