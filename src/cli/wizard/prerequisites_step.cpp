/*
 * Decides whether a run may go on, given what the host has installed. A check ends in one of three
 * ways: it could not run, it ran but proved nothing, or it gave a list of missing names that can
 * be relied on. Only the last leads to an installation, and a second check then judges the
 * outcome. With questions, the user may skip a check that failed; without them, the failure is
 * noted for telemetry and returned.
 */
#include "cli/wizard/prerequisites_step.hpp"

#include <set>

#include "base/log.hpp"
#include "base/translate.hpp"
#include "cli/terminal/prompts.hpp"
#include "cli/terminal/spinner.hpp"
#include "cli/wizard/questions/question_rule.hpp"
#include "install/tools/qemu.hpp"
#include "system/prerequisites/check.hpp"
#include "system/prerequisites/install.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::cli {
namespace {

using Kind = TelemetryErrorKind;
constexpr auto kStage = FailureStage::Prerequisites;

// The set does both jobs: {git, cmake, git} becomes {cmake, git}. The same missing names therefore
// give the same note, whatever order they were found in.
Strings sort_and_dedup(const Strings& names) {
  const std::set sorted(names.begin(), names.end());
  return {sorted.begin(), sorted.end()};
}

void note_missing_prerequisites(std::string_view message, const Strings& names) {
  const Strings sorted = sort_and_dedup(names);
  note_failure(Kind::DependencyMissing, FailureClass::Environment, kStage,
               fmt::format("{}: {}", message, join(sorted, ", ")), sorted);
}

void note_failed_check(std::string_view message) {
  note_failure(Kind::PrerequisiteCheckFailed, FailureClass::Environment, kStage, message);
}

Result<void> offer_to_skip_check() {
  // The default is no, and a prompt that fails is returned as an error without the note for a
  // refusal.
  QOB_TRY(const bool skip, generic_confirm("prerequisites.skip_prompt", false));
  if (!skip) {
    note_failure(Kind::UserCancelled, FailureClass::User, kStage,
                 "user declined to skip the failed prerequisite check");
    return fail(translate("prerequisites.user_cancelled"));
  }
  log::info(translate("prerequisites.skipping"));
  return {};
}

Result<void> after_failed_check(const Settings& settings, const Error& error) {
  log::info(translate("prerequisites.verification_error", {{"error", error}}));
  // With questions this can still end in success, so a passed step does not prove that the
  // prerequisites are there.
  if (is_interactive(settings)) {
    return offer_to_skip_check();
  }
  note_failed_check(fmt::format("prerequisite check could not run: {}", error));
  return fail(error);
}

bool is_verified(const PrerequisitesCheckResult& check) {
  // Both conditions are needed before the missing list means anything: an empty list from an
  // unverified check is not good news.
  return check.can_verify && !check.shell_failed;
}

Result<void> after_unverified_check(const Settings& settings, const PrerequisitesCheckResult& check) {
  log::info(check.shell_failed ? translate("prerequisites.shell_failed")
                               : translate("prerequisites.verification_error", {{"error", "unknown"}}));
  if (is_interactive(settings)) {
    return offer_to_skip_check();
  }
  note_failed_check(check.shell_failed ? "prerequisite check failed: shell could not be invoked"
                                       : "prerequisite check failed: cannot verify");
  return fail(translate("prerequisites.failed"));
}

Result<void> get_leave_to_install(const Settings& settings, const Strings& missing) {
  // Leave given in the settings comes first, so neither a prompt nor a note follows.
  if (settings.install_all_prerequisites == true) {
    return {};
  }
  if (is_interactive(settings)) {
    QOB_TRY(const bool agreed, generic_confirm("prerequisites.install.prompt", false));
    if (agreed) {
      return {};
    }
    // A refusal is noted as the user's decision, while a run that could not ask is noted as a
    // state of the environment.
    note_failure(Kind::DependencyMissing, FailureClass::User, kStage, "user declined the prerequisite install",
                 sort_and_dedup(missing));
  } else {
    note_missing_prerequisites("prerequisites still missing in non-interactive mode", missing);
  }
  return fail(translate("prerequisites.install.ask"));
}

}  // namespace

Result<void> check_and_install_prerequisites(const Settings& settings, const Path& tools_directory) {
  auto check =
      is_interactive(settings) ? run_with_spinner(check_prerequisites_with_result) : check_prerequisites_with_result();
  if (!check) {
    return after_failed_check(settings, check.error());
  }
  if (is_verified(*check) && !check->missing.empty()) {
    log::info("{} {}", translate("prerequisites.missing"), debug_list(check->missing));
    log::info(translate("prerequisites.not_ok", {{"l", join(check->missing, ", ")}}));
    QOB_CHECK(get_leave_to_install(settings, check->missing));
    QOB_CHECK(install_windows_prerequisites(check->missing, tools_directory));
    // Replaces the first result, so the tests below judge the host after the installation. If this
    // check cannot run, its error is returned directly.
    QOB_TRY(*check, run_with_spinner(check_prerequisites_with_result));
  }
  if (!is_verified(*check)) {
    return after_unverified_check(settings, *check);
  }
  // Names can be left here only after an installation was tried, because a verified first check
  // with missing names went through the block above.
  if (!check->missing.empty()) {
    note_missing_prerequisites("automatic prerequisite install failed, still missing", check->missing);
    return fail(translate("prerequisites.install.catastrophic", {{"l", join(check->missing, ", ")}}));
  }
  log::info(translate("prerequisites.ok"));
  return {};
}

Result<void> require_qemu_prerequisites(const Strings& tool_names) {
  const auto checked = check_qemu_tools(tool_names);
  if (checked) {
    return {};
  }
  // Tells a check that could not run from one that found gaps. The two are noted differently, but
  // the user gets the same message.
  if (const auto& error = checked.error().check_error) {
    note_failed_check(fmt::format("qemu prerequisite check could not run: {}", *error));
  } else {
    note_missing_prerequisites("missing qemu prerequisites", checked.error().missing);
  }
  return fail(translate("wizard.qemu.prerequisites.unmet"));
}

}  // namespace qob::cli
