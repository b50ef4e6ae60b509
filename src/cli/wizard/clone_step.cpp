/*
 * Fetches a framework checkout into its destination and lets the caller act between the download
 * and the move into place. The public function guards the destination with a FreshPlace, then
 * makes the folder, clones under a progress bar and decides whether a failed clone can still count
 * as success. The before_publishing callback keeps a fixed order: while_staged, the wait for the
 * checks, then putting_in_place. A failure comes back as a Result, and the place is then taken
 * back.
 */
#include "cli/wizard/clone_step.hpp"

#include "base/logged.hpp"
#include "base/translate.hpp"
#include "catalogue/checkout.hpp"
#include "cli/terminal/progress_display.hpp"
#include "cli/terminal/prompts.hpp"
#include "cli/wizard/checks_beside.hpp"
#include "cli/wizard/questions/question_rule.hpp"
#include "git/clone_framework.hpp"
#include "host/claims/fresh_place.hpp"
#include "host/files.hpp"
#include "host/processes/interrupt.hpp"

namespace qob::cli {
namespace {

Result<Path, CloneError> clone_under_bar(const FrameworkCheckout& checkout) {
  log::info(translate("wizard.orvik.cloning"));
  auto bar = download_bar_style();
  return clone_framework_repository(checkout,
                                    [&](const ProgressMessage& message) { show_submodule_progress(bar, message); });
}

/// False when the user will not go on with the checkout that was in the way.
Result<bool> fetch_or_reuse(const Settings& settings, const FrameworkCheckout& checkout) {
  const auto cloned = clone_under_bar(checkout);
  if (cloned) {
    return true;
  }
  // Only a clone that failed because the destination held data, and data that is a valid ORVIK
  // directory, can turn into a reuse. Other clone errors are passed on with their own message.
  if (!cloned.error().destination_held_data || !is_valid_orvik_directory(checkout.destination)) {
    return fail(cloned.error().message);
  }
  if (is_interactive(settings)) {
    // The default answer is no. A refusal comes back as false, which is a different outcome from a
    // prompt that failed.
    return generic_confirm("wizard.orvik_path_exists.prompt", false);
  }
  log::warn("ORVIK path already present; continuing (non-interactive): {}", cloned.error().message);
  return true;
}

Result<void> fetch_into(const Settings& settings, const std::string& version, const Path& destination,
                        const std::function<void(const Path& staged)>& while_staged,
                        const std::function<void()>& putting_in_place) {
  {
    // Whole before an interrupt's clean-ups, or not at all: a folder made after they took back the run's places would
    // stay empty in the next run's way.
    const UninterruptedStep step;
    QOB_CHECK(ensure_path(destination).map_error(logged_as(translate("wizard.orvik.path_creation_failure"))));
  }
  // The callback below captures by reference, so it must run before fetch_into returns.
  const FrameworkCheckout checkout = {.destination = destination,
                                      .repo_stub = settings.repo_stub,
                                      .version = version,
                                      .mirror = settings.orvik_mirror,
                                      .recurse_submodules = settings.recurse_submodules == true,
                                      .before_publishing = [&](const Path& staged) -> Result<void> {
                                        // Comes before the wait, so that this work and the checks
                                        // can overlap. It may be empty, as it is when
                                        // install_version passes nullptr.
                                        if (while_staged) {
                                          while_staged(staged);
                                        }
                                        // When the checks fail, the error leaves here and
                                        // putting_in_place is not called.
                                        QOB_CHECK(await_leave_to_publish());
                                        if (putting_in_place) {
                                          putting_in_place();
                                        }
                                        return {};
                                      }};
  QOB_TRY(const bool go_on, fetch_or_reuse(settings, checkout).map_error(logged_as(translate("wizard.orvik.failure"))));
  if (!go_on) {
    log::error(translate("wizard.orvik.user_cancelled"));
    return fail("User cancelled the operation");
  }
  log::debug(translate("wizard.orvik.success"));
  return {};
}

}  // namespace

Result<void> clone_framework_with_progress(const Settings& settings, const std::string& version,
                                           const Path& destination,
                                           const std::function<void(const Path& staged)>& while_staged,
                                           const std::function<void()>& putting_in_place) {
  // Stands before fetch_into creates the folder, so that it covers a folder made there as well.
  FreshPlace place(destination, FreshPlace::Contents::Ours);
  auto cloned = fetch_into(settings, version, destination, while_staged, putting_in_place);
  if (!cloned) {
    // A checkout that is not there would only stand in the way of the next run.
    place.take_back();
  }
  return cloned;
}

}  // namespace qob::cli
