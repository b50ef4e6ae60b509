#include "base/logged.hpp"
#include "base/translate.hpp"
#include "cli/commands/handlers.hpp"
#include "cli/commands/installation_choice.hpp"
#include "cli/terminal/output.hpp"
#include "cli/terminal/prompts.hpp"
#include "registry/installed_versions.hpp"

namespace qob::cli {
namespace {

Result<void> rename_to(std::string_view identifier, const std::string& new_name, const std::optional<Path>& file) {
  QOB_CHECK(rename_orvik_version(identifier, new_name, file));
  print_line(translate("rename.success"));
  return {};
}

Result<void> ask_name_and_rename(const OrvikInstallation& installation, const std::optional<Path>& file) {
  QOB_TRY(const auto answer,
          generic_input("rename.new_name_prompt", "rename.new_name_required", "").map_error(logged_as("Error:")));
  if (answer.empty()) {
    log::warn(translate("rename.using_default"));
  }
  return rename_to(installation.id, answer.empty() ? installation.name : answer, file);
}

}  // namespace

Result<void> handle_rename(const Invocation& invocation) {
  const auto file = invocation.installations_file_override();
  if (const auto version = invocation.arguments.text("version")) {
    QOB_CHECK(require_installations_file(file));
    if (const auto new_name = invocation.arguments.text("new_name")) {
      return rename_to(*version, *new_name, file);
    }
    QOB_TRY(const auto recorded, load_installations(file));
    QOB_TRY(const auto named, find_by_id_or_name(recorded, *version));
    return ask_name_and_rename(named, file);
  }
  QOB_TRY(const auto installations, load_installations_to_change(file).map_error([](Error cause) {
    log::debug("Error: {}", cause);
    log_no_versions_found(log::Level::Error);
    return cause;
  }));
  if (installations.empty()) {
    log::warn(translate("rename.no_versions"));
    return {};
  }
  QOB_TRY(const auto chosen, choose_installation("rename.prompt", installations).map_error(logged_as("Error:")));
  return ask_name_and_rename(chosen, file);
}

}  // namespace qob::cli
