/*
 * Ends the work on a version and on the whole run. record_installed_version writes one version's
 * entry to the registry, while complete_installation settles the run: it saves the settings if
 * wanted, mentions credentials that no file keeps, and then either fails with a skipped version's
 * reason or prints the closing lines.
 */
#include "cli/wizard/completion.hpp"

#include "base/logged.hpp"
#include "base/quoting.hpp"
#include "base/translate.hpp"
#include "cli/terminal/output.hpp"
#include "cli/terminal/prompts.hpp"
#include "cli/wizard/questions/question_rule.hpp"
#include "host/files.hpp"
#include "net/login.hpp"
#include "registry/install_entries.hpp"

namespace qob::cli {
namespace {

// With questions, a prompt that fails counts as no. Without them, a configured save path is itself
// the request to save.
bool wants_settings_saved(const Settings& settings) {
  if (is_interactive(settings)) {
    return generic_confirm("wizard.after_install.save_config.prompt", true).value_or(false);
  }
  log::debug(translate(settings.config_file_save_path ? "debug.non_interactive_save" : "debug.skip_save"));
  return settings.config_file_save_path.has_value();
}

Result<void> save_config_if_requested(const Settings& settings) {
  if (!wants_settings_saved(settings)) {
    return {};
  }
  if (const auto saved = settings.save_to_file(); !saved) {
    return fail("{} {}", translate("wizard.after_install.config.save_failed"), saved.error());
  }
  print_line(translate("wizard.after_install.config.saved", {{"file", settings.saved_file()}}));
  return {};
}

/// No file keeps a login, so the user is to know where the next run finds it.
void tell_of_credentials_not_saved() {
  if (was_given_credentials()) {
    print_line(translate("wizard.after_install.credentials_not_saved", {{"file", shown_netrc_file()}}));
  }
}

void print_closing_lines(const Settings& settings) {
  if (on_windows()) {
    print_line(translate("wizard.windows.finish_steps.line_1"));
    print_line(translate("wizard.windows.finish_steps.line_2"));
    return;
  }
  for (int line = 1; line <= 4; ++line) {
    print_line(translate(fmt::format("wizard.posix.finish_steps.line_{}", line)));
  }
  // Needs orvik_versions to be set, since it is dereferenced untested. A version whose paths
  // cannot be worked out is left out without a message.
  for (const auto& version : *settings.orvik_versions) {
    if (const auto paths = settings.get_version_paths(version)) {
      print_line(fmt::format("    {} {}", translate("wizard.posix.finish_steps.line_5"),
                             printable(quote_shell(paths->activation_script.text()))));
    }
  }
}

}  // namespace

Result<void> record_installed_version(const Settings& settings, const std::string& version) {
  const Path directory = settings.qev_orvik_json_path.value_or("");
  log::debug(translate("wizard.debug.ide_config_path", {{"path", directory}}));
  // The directory has to exist before the entry is written into it.
  QOB_CHECK(ensure_path(directory).map_error(logged_as("Failed to create IDE configuration directory:")));
  QOB_CHECK(finish_installation_entry(settings, version).map_error(logged_as("Failed to save IDE configuration:")));
  log::debug(translate("wizard.debug.ide_config_saved"));
  return {};
}

Result<void> complete_installation(const Settings& settings, const std::vector<SkippedVersion>& skipped) {
  QOB_CHECK(save_config_if_requested(settings));
  tell_of_credentials_not_saved();
  // Tested after saving, so the settings are kept even when a version was skipped. With two
  // skipped versions, only the first one's reason is returned.
  if (!skipped.empty()) {
    return fail(skipped.front().reason);
  }
  print_closing_lines(settings);
  return {};
}

}  // namespace qob::cli
