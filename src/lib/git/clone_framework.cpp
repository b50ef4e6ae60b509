/*
 * Fetches a framework version with the built-in client and turns to the system's git if that
 * fails. Both clients get the same CloneOptions. The second attempt is made only when the
 * destination held no data at the start, which is why that is recorded before anything touches the
 * folder. Otherwise the caller gets an error whose flag tells this refusal from a failed fetch.
 */
#include "git/clone_framework.hpp"

#include "base/log.hpp"
#include "git/builtin/clone.hpp"
#include "git/fallback/clone.hpp"
#include "git/repository_urls.hpp"
#include "git/staged_checkout.hpp"
#include "host/files.hpp"

namespace qob {
namespace {

CloneError refusal_to_wipe(const Path& destination, const Error& builtin_error) {
  log::error(
      "libgit2-based clone failed and {} already contained data before this call; refusing to wipe it. Move or remove "
      "the directory manually and retry.",
      destination);
  return {.message = fmt::format("libgit2 clone failed and destination {} is not empty; refusing to delete "
                                 "pre-existing content. Original error: {}",
                                 destination, builtin_error),
          .destination_held_data = true};
}

void remove_empty_destination(const Path& destination) {
  // A link stays, whether or not its target is empty.
  if (!exists(destination) || is_link(destination)) {
    return;
  }
  // Only an empty directory is removed, so data that has appeared meanwhile survives. A failure is
  // just logged, and the fallback goes ahead.
  if (const auto removed = remove_empty_directory(destination); !removed) {
    log::debug("Failed to fully clean {} before fallback clone: {}", destination, removed.error());
  }
}

Result<Path, CloneError> fall_back(const CloneOptions& options, const FetchProgress& progress,
                                   const Error& builtin_error) {
  log::warn("libgit2-based clone of QEV-ORVIK failed ({}); falling back to system git", builtin_error);
  remove_empty_destination(options.path);
  const auto cloned = clone_with_git_cli(options, progress);
  // The progress display is ended on success and on failure alike.
  report_finish(progress);
  if (!cloned) {
    return fail(CloneError{
        fmt::format("Both libgit2 and system git failed to clone QEV-ORVIK. libgit2 error: {}; git CLI error: {}",
                    builtin_error, cloned.error())});
  }
  return options.path;
}

}  // namespace

Result<Path, CloneError> clone_framework_repository(const FrameworkCheckout& checkout, const FetchProgress& progress) {
  // This must come before the first clone: afterwards, older data could not be told from what the
  // attempt left behind.
  const bool held_data = holds_data(checkout.destination);
  // Both clients meet a failure again, and report it.
  (void)ensure_path(checkout.destination);

  const CloneOptions options{.url = get_repository_url(checkout.repo_stub, checkout.mirror),
                             .path = checkout.destination,
                             .reference = reference_from_version(checkout.version),
                             .recurse_submodules = checkout.recurse_submodules,
                             .shallow = true,
                             .mirror = checkout.mirror,
                             .before_publishing = checkout.before_publishing};
  const auto cloned = clone_with_builtin_git(options, progress);
  if (cloned) {
    return options.path;
  }
  if (held_data) {
    // No second client runs on this path, so the progress display is ended here.
    report_finish(progress);
    return fail(refusal_to_wipe(options.path, cloned.error()));
  }
  return fall_back(options, progress, cloned.error());
}

}  // namespace qob
