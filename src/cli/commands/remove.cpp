#include "base/translate.hpp"
#include "cli/commands/handlers.hpp"
#include "cli/commands/installation_choice.hpp"
#include "cli/terminal/output.hpp"
#include "registry/installed_versions.hpp"
#include "registry/removal.hpp"

namespace qob::cli {

Result<void> handle_remove(const Invocation& invocation) {
  const auto file = invocation.installations_file_override();
  QOB_CHECK(require_installations_file(file));
  if (const auto version = invocation.arguments.text("version")) {
    QOB_CHECK(remove_single_orvik_version(*version, Checkout::Remove, file));
    print_line(translate("remove.success", {{"version", *version}}));
    return {};
  }
  QOB_TRY(const auto installations, load_installations(file));
  if (installations.empty()) {
    log::info(translate("remove.no_versions"));
    return {};
  }
  print_line(translate("remove.available_title"));
  QOB_TRY(const auto chosen, choose_installation("remove.prompt", installations));
  QOB_CHECK(remove_single_orvik_version(chosen.id, Checkout::Remove, file));
  log::info(translate("remove.success", {{"version", chosen.name}}));
  return {};
}

Result<void> handle_purge(const Invocation& invocation) {
  const auto file = invocation.installations_file_override();
  QOB_CHECK(require_installations_file(file));
  print_line(translate("purge.title"));
  QOB_TRY(const auto installations, load_installations(file));
  if (installations.empty()) {
    print_line(translate("purge.no_versions"));
    return {};
  }
  bool some_failed = false;
  for (const auto& installation : in_order_of_removal(installations)) {
    log::info(translate("purge.removing", {{"version", installation.name}}));
    if (const auto removed = remove_single_orvik_version(installation.id, Checkout::Remove, file)) {
      log::info(translate("purge.removed", {{"version", installation.name}}));
    } else {
      log::error(translate("purge.failed", {{"version", installation.name}, {"error", removed.error()}}));
      some_failed = true;
    }
  }
  if (some_failed) {
    return fail(translate("purge.some_failed"));
  }
  log::info(translate("purge.all_success"));
  return {};
}

}  // namespace qob::cli
