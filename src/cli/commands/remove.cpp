#include "base/translate.hpp"
#include "cli/commands/handlers.hpp"
#include "cli/commands/installation_choice.hpp"
#include "cli/terminal/output.hpp"
#include "cli/terminal/prompts.hpp"
#include "registry/installed_versions.hpp"
#include "registry/removal.hpp"

namespace qob::cli {
namespace {

/// A name that several installations share names none of them for a removal: a terminal is asked which, by their
/// paths, and elsewhere the removal refuses and lists them.
Result<std::string> identifier_to_remove(const std::string& given, const std::optional<Path>& file) {
  const auto namesakes = installations_to_remove(load_installations(file).value_or(Installations()), given);
  QOB_TRY(const auto chosen, choose_among(translate("remove.available_title"), "remove.prompt", namesakes));
  return chosen ? chosen->id : given;
}

}  // namespace

Result<void> handle_remove(const Invocation& invocation) {
  const auto file = invocation.installations_file_override();
  QOB_CHECK(require_installations_file(file));
  if (const auto version = invocation.arguments.text("version")) {
    QOB_TRY(const auto identifier, identifier_to_remove(*version, file));
    QOB_CHECK(remove_single_orvik_version(identifier, Checkout::Remove, file));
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
