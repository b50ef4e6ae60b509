/*
 * Deletes an installation's activation script, its companions and its desktop shortcut, and judges
 * whether a script still belongs to that installation alone. After a repair, the former script
 * must first pass the ownership checks; then it goes, its companions follow, and the shortcut
 * comes last. No state is kept between calls: ownership is read from the script's present text and
 * the recorded paths.
 */
#include "registry/entry_scripts.hpp"

#include <algorithm>

#include "activation/script_names.hpp"
#include "activation/scripts.hpp"
#include "activation/shortcut_search.hpp"
#include "base/log.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/path_forms.hpp"
#include "settings/debug_form.hpp"

namespace qob {
namespace {

/// A rename leaves the scripts alone, so the entry's name is only the second choice.
Strings companion_names(const Path& script, const std::string& entry_name) {
  return all_script_names(name_in_activation_script(script.name()).value_or(entry_name));
}

void remove_companion_scripts(const Path& script, const std::string& entry_name) {
  for (const auto& name : companion_names(script, entry_name)) {
    const Path companion = script.parent() / name;
    if (!exists(companion)) {
      continue;
    }
    // A companion that cannot be removed is logged and the loop goes on, so one failure does not
    // keep the others in place.
    if (const auto removed = remove_file(companion); !removed) {
      log::warn("Failed to remove {}: {}", companion, removed.error());
    } else {
      log::info("Removed activation script: {}", companion);
    }
  }
}

/// Whether the scripts that `before` records are still its own, and not also those that the repair has just written.
bool are_former_scripts_of(const OrvikInstallation& before, const Path& former, const Path& present,
                           const Installations& others) {
  // Both paths are normalized first, so that two spellings of one file do not get the freshly
  // written script deleted.
  if (!is_file(former) || normalize_path(former) == normalize_path(present)) {
    return false;
  }
  const auto text = read_file(former);
  return text && script_holds_checkout(*text, before.path) && !script_serves_another(before, others);
}

}  // namespace

bool script_serves_another(const OrvikInstallation& installation, const Installations& others) {
  if (!installation.activation_script) {
    return false;
  }
  // An unreadable script counts as empty text, so another installation that records the same
  // script then keeps it from being taken as this one's own.
  const std::string text = read_file(expand_tilde(*installation.activation_script)).value_or("");
  return std::ranges::any_of(others, [&](const OrvikInstallation& other) {
    // A path is also found in a script that holds only a longer one.
    const bool found_through_other = contains(other.path, installation.path) && script_holds_checkout(text, other.path);
    // With this installation at /srv/orvik and another at /srv/orvik-2, a script that holds only
    // the second path seems to hold both; the longer path decides for the other.
    return other.activation_script == installation.activation_script &&
           (found_through_other || !script_holds_checkout(text, installation.path));
  });
}

// Does not ask whether another installation uses the script; that is for the caller to settle
// first. A missing script is no error, and its companions are still removed.
Result<void> remove_scripts(const Path& script, const std::string& entry_name) {
  if (!link_status(script)) {
    log::warn("Directory {} does not exist, didn't remove", script);
  } else {
    // A failure returns here, before any companion is touched.
    QOB_CHECK(remove_file(script).map_error(context("Failed to remove activation script")));
  }
  if (script.empty()) {
    log::warn("Failed to remove additional activation scripts: No parent directory");
  } else {
    remove_companion_scripts(script, entry_name);
  }
  return {};
}

// False only when a shortcut was found but the desktop folder was not; a failed search or removal
// is logged and still gives true.
bool remove_shortcut(const std::optional<std::string>& script) {
  const auto found = find_desktop_shortcut(script.value_or(""));
  if (!found) {
    log::error("Error searching for desktop shortcut: {}", found.error());
    return true;
  }
  if (!*found) {
    log::info("No desktop shortcut found for profile: {}", debug_form(script));
    return true;
  }
  const auto desktop = desktop_directory();
  if (!desktop) {
    log::error("Failed to get desktop directory");
    return false;
  }
  const Path shortcut = *desktop / **found;
  if (const auto removed = remove_file(shortcut); !removed) {
    log::error("Failed to remove desktop shortcut {}: {}", shortcut, removed.error());
  } else {
    log::info("Removed desktop shortcut: {}", shortcut);
  }
  return true;
}

void remove_scripts_of_former_name(const OrvikInstallation& before, const OrvikInstallation& repaired,
                                   const Installations& others) {
  if (!before.activation_script || !repaired.activation_script) {
    return;
  }
  const Path former = expand_tilde(*before.activation_script);
  // Without the name, the companions to take with it are unknown, and the present name could be those just written.
  const auto former_name = name_in_activation_script(former.name());
  if (!former_name || !are_former_scripts_of(before, former, expand_tilde(*repaired.activation_script), others)) {
    return;
  }
  log::info("Removing the scripts of the former name {} of {}", *former_name, repaired.name);
  // If the script stays, so does the shortcut that was made for it.
  if (const auto removed = remove_scripts(former, *former_name); !removed) {
    log::warn("Failed to remove the scripts of the former name {}: {}", *former_name, removed.error());
    return;
  }
  remove_shortcut(before.activation_script);
}

}  // namespace qob
