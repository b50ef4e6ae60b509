/*
 * Goes through the unfinished entries of an installations file and carries out what the user picks
 * for each. An entry that another run is working on is shown but not offered. A repair takes the
 * claim on the installation and hands it to the wizard, and a deletion goes through the registry.
 * Both log their failures and return nothing, so one bad entry does not keep the loop from the
 * next.
 */
#include "cli/wizard/incomplete_installations.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "cli/commands/installation_choice.hpp"
#include "cli/terminal/output.hpp"
#include "cli/terminal/prompts.hpp"
#include "cli/wizard/wizard.hpp"
#include "registry/installation_claim.hpp"
#include "registry/removal.hpp"
#include "registry/repair.hpp"

namespace qob::cli {
namespace {

/// In the order in which they are offered.
enum class Action { Fix, Delete, Skip };

// The chosen index is cast straight to Action, so the options must stay in the order of the
// enumerators: index 1, the second option, becomes Delete. A prompt that fails counts as Skip and
// changes nothing.
Action ask_action() {
  const auto chosen =
      generic_select_index("wizard.incomplete.action_prompt",
                           {translate("wizard.incomplete.action.fix"), translate("wizard.incomplete.action.delete"),
                            translate("wizard.incomplete.action.skip")});
  return chosen ? static_cast<Action>(*chosen) : Action::Skip;
}

void repair(const OrvikInstallation& installation, const Path& file) {
  log::info("User chose to fix incomplete installation: {}", installation.name);
  // Declared outside the chain because run_wizard works with the same claims. Each step runs only
  // if the one before succeeded, so the fix is prepared only once the claim is held.
  InstallationClaims claims;
  const auto repaired = claims.take(installation.path, file, WhenClaimed::Wait)
                            .and_then([&] { return prepare_installation_fix(installation.path, file); })
                            .and_then([&](Settings settings) { return run_wizard(std::move(settings), claims); });
  if (repaired) {
    log::info("Successfully fixed installation: {}", installation.name);
  } else {
    log::error("Failed to fix installation {}: {}", installation.name, repaired.error());
  }
}

void delete_entry(const OrvikInstallation& installation, const Path& file) {
  // Passes Checkout::Keep, so the removal is asked to leave the checkout on disk.
  if (const auto removed = remove_single_orvik_version(installation.id, Checkout::Keep, file)) {
    log::info("Deleted incomplete installation: {}", installation.name);
  } else {
    log::error("Failed to delete installation {}: {}", installation.name, removed.error());
  }
}

}  // namespace

void resolve_incomplete_installations(const Path& file) {
  // A file that cannot be read counts as one without entries. The list is a copy made before the
  // loop, so repairs and deletions that rewrite the file do not disturb the iteration.
  const Installations incomplete = OrvikConfig::from_file(file).value_or(OrvikConfig()).incomplete_installations();
  if (incomplete.empty()) {
    return;
  }
  print_line(translate("wizard.incomplete.found", {{"count", incomplete.size()}}));
  for (const auto& installation : incomplete) {
    print_line(translate("wizard.incomplete.entry", {{"name", installation.name},
                                                     {"status", installation_status_label(installation.status)},
                                                     {"path", installation.path}}));
    // That run's to finish: a repair or a deletion now would undo what it does.
    if (another_run_is_at_work_on(installation, file)) {
      print_line(translate("wizard.incomplete.at_work"));
      continue;
    }
    switch (ask_action()) {
      case Action::Fix: repair(installation, file); break;
      case Action::Delete: delete_entry(installation, file); break;
      case Action::Skip: break;
    }
  }
}

}  // namespace qob::cli
