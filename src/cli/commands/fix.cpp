#include <algorithm>

#include "base/logged.hpp"
#include "base/translate.hpp"
#include "catalogue/checkout.hpp"
#include "cli/commands/handlers.hpp"
#include "cli/commands/installation_choice.hpp"
#include "cli/grammar/install_args.hpp"
#include "cli/terminal/prompts.hpp"
#include "cli/wizard/wizard.hpp"
#include "git/staged_checkout.hpp"
#include "registry/installations_file.hpp"
#include "registry/installed_versions.hpp"
#include "registry/removal.hpp"
#include "registry/repair.hpp"

namespace qob::cli {
namespace {

/// As a run leaves it that ended before its fetch did.
bool is_recorded_but_vacant(const Path& directory, const std::optional<Path>& file) {
  const auto is_its_entry = [&](const OrvikInstallation& entry) { return entry.lies_at(directory.text()); };
  return !holds_data(directory) &&
         std::ranges::any_of(load_installations(file).value_or(Installations()), is_its_entry);
}

/// Where several entries name the folder, the id of the one to fix: a terminal is asked which, and elsewhere the fix
/// refuses and lists the id and name of each, since the others give way to the one that it completes. `known` is one
/// chosen before, which stays the choice while it names the folder.
Result<std::optional<std::string>> entry_to_fix(const Path& directory, const std::optional<Path>& file,
                                                const std::optional<std::string>& known) {
  const Installations entries = entries_at(directory, load_installations(file).value_or(Installations()));
  if (known && std::ranges::find(entries, *known, &OrvikInstallation::id) != entries.end()) {
    return known;
  }
  QOB_TRY(const auto chosen,
          choose_among(translate("fix.several_title", {{"path", directory}}), "fix.prompt", entries));
  if (chosen) {
    return chosen->id;
  }
  if (entries.size() < 2) {
    return std::optional<std::string>();
  }
  return fail(translate("fix.several_at",
                        {{"count", entries.size()}, {"path", directory}, {"matches", listed(entries, "fix.match")}}));
}

/// Absent when nothing is installed.
Result<std::optional<OrvikInstallation>> ask_installation_to_fix(const std::optional<Path>& file) {
  const auto installations = load_installations(file);
  if (!installations) {
    log::debug("Error: {}", installations.error());
    return fail(translate("fix.no_versions_found"));
  }
  if (installations->empty()) {
    log::warn(translate("fix.no_versions"));
    return std::nullopt;
  }
  QOB_TRY(const auto chosen, generic_select_index("fix.prompt", format_installation_choice_with_path(*installations))
                                 .map_error(logged_as("Error:")));
  return (*installations)[chosen];
}

Result<void> fix_installation(const Path& directory, const std::optional<std::string>& entry_id,
                              const Invocation& invocation, InstallationClaims& claims) {
  log::info(translate("fix.fixing", {{"path", directory}}));
  QOB_TRY(Settings settings, prepare_installation_fix(directory, invocation.installations_file_override(), entry_id));
  auto overrides = install_args_overrides(invocation.arguments);
  // The path has done its work, and the entry's own spelling of it is to be kept.
  std::erase_if(overrides, [](const SettingsOverride& option) { return option.key == "path"; });
  QOB_CHECK(apply_cli_overrides(settings, overrides));
  QOB_CHECK(settings.check_addresses());
  QOB_CHECK(settings.settle_version_names());

  if (auto fixed = run_wizard(std::move(settings), claims); !fixed) {
    log::error(translate("fix.failed", {{"error", fixed.error()}}));
    return fixed;
  }
  log::info(translate("fix.result", {{"r", "Ok"}}));
  log::info(translate("fix.success", {{"path", directory}}));
  log::info(translate("fix.ready"));
  return {};
}

}  // namespace

Result<void> handle_fix(const Invocation& invocation) {
  const auto file = invocation.installations_file_override();
  const Path installations_file = file.value_or(get_default_config_path());
  InstallationClaims claims;
  const auto given = invocation.arguments.text("path");
  if (!given) {
    QOB_TRY(const auto chosen, ask_installation_to_fix(file));
    if (!chosen) {
      return {};
    }
    const Path directory = chosen->path;
    QOB_CHECK(claims.take(directory, installations_file, WhenClaimed::Wait));
    QOB_TRY(const auto entry, entry_to_fix(directory, file, chosen->id));
    return fix_installation(directory, entry, invocation, claims);
  }
  const auto check_directory = [&]() -> Result<void> {
    if (!is_valid_orvik_directory(*given) && !is_recorded_but_vacant(*given, file)) {
      return fail(logged({translate("fix.invalid_directory", {{"path", *given}})}));
    }
    return {};
  };
  // Again once another run that had it has ended, which may have removed it, or an entry of it.
  QOB_CHECK(check_directory());
  QOB_TRY(const auto chosen, entry_to_fix(*given, file, std::nullopt));
  QOB_CHECK(claims.take(*given, installations_file, WhenClaimed::Wait));
  QOB_CHECK(check_directory());
  QOB_TRY(const auto entry, entry_to_fix(*given, file, chosen));
  return fix_installation(*given, entry, invocation, claims);
}

}  // namespace qob::cli
