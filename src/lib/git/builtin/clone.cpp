/*
 * Builds a clone in a staging directory beside the destination and moves it into place as the last
 * step, so a failure on the way does not touch the destination. The fetch is repeated on failure,
 * while the checkout, the submodules and the caller's own step run once on the staged copy.
 * Progress stands at 50 after the fetch and 90 after the checkout, and the finish is reported on
 * success and failure alike.
 */
#include "git/builtin/clone.hpp"

#include "base/log.hpp"
#include "git/builtin/checkout_reference.hpp"
#include "git/builtin/config_text.hpp"
#include "git/builtin/fetch.hpp"
#include "git/git_url.hpp"
#include "git/staged_checkout.hpp"
#include "git/submodules/update_submodules.hpp"
#include "host/files.hpp"
#include "host/host.hpp"

namespace qob {
namespace {

// The repository is open just for this call; `fill_work_tree` opens it anew.
Result<void> create_and_fetch(const Path& directory, const CloneOptions& options) {
  QOB_TRY(const auto repository, Repository::create(directory).map_error(context("Failed to prepare clone")));
  return fetch_from_origin(repository, options);
}

Result<StagedCheckout> clone_with_retry(const CloneOptions& options) {
  const auto attempt = [&](int) -> Result<StagedCheckout> {
    // Each attempt gets a staging directory of its own, so what a broken fetch left cannot mix
    // with the next one.
    QOB_TRY(auto staged, StagedCheckout::beside(options.path).map_error(context("Failed to prepare clone")));
    if (const auto fetched = create_and_fetch(staged.path(), options); !fetched) {
      return fail(staged.shown(fetched.error()));
    }
    return staged;
  };
  return retry(attempt, delay_between_fetches);
}

/// Tells git that links are plain files here. The checkout is of use without that, so a failure is ignored.
void disable_core_symlinks(const Path& git_directory) {
  const Path config = git_directory / "config";
  if (const auto text = read_text_file(config)) {
    (void)write_file(config, with_symlinks_off(*text));
  }
}

Result<void> fill_work_tree(const StagedCheckout& staged, const CloneOptions& options, const FetchProgress& progress) {
  // This handle is gone when the function returns, before the directory is moved. Windows does not
  // rename a directory while files in it are held open.
  QOB_TRY(const auto repository, Repository::open(staged.path()).map_error(context("Failed to checkout repository")));
  if (on_windows()) {
    disable_core_symlinks(repository.git_directory());
  }
  QOB_CHECK(
      checkout_reference(repository, options.reference, staged).map_error(context("Failed to checkout reference")));
  report_progress(progress, 90);

  log::info("Cloned repository to {} proceeding to submodules...", options.path);
  log::info("Starting submodule update...");
  if (options.recurse_submodules) {
    log::info("Recurse submodules is TRUE");
    QOB_CHECK(update_submodules(repository, {.staged = staged, .mirror = options.mirror, .progress = progress})
                  .map_error(context("Submodule update failed")));
    log::info("Submodules updated successfully");
  }
  return {};
}

}  // namespace

Result<void> clone_with_builtin_git(const CloneOptions& options, const FetchProgress& progress) {
  QOB_CHECK(check_git_url(options.url));
  log::info("Cloning repository from {}", describe(options));
  auto staged = clone_with_retry(options);
  if (!staged) {
    // Reported here as well, because this return skips the report further down.
    report_finish(progress);
    log::error("Failed to fetch repository: {}", staged.error());
    return fail(staged.error());
  }
  report_progress(progress, 50);

  // The chain ends at the first failure: neither a failed checkout nor an error from
  // `before_publishing` reaches the move. That callback is given the staged path, since nothing is
  // at the destination yet.
  const auto finished = fill_work_tree(*staged, options, progress).and_then([&]() -> Result<void> {
    if (options.before_publishing) {
      QOB_CHECK(options.before_publishing(staged->path()));
    }
    return staged->move_into_place();
  });
  report_finish(progress);
  if (!finished) {
    // The failure arose on the staged copy, so it goes through `shown` before it is logged and
    // returned.
    const Error error = staged->shown(finished.error());
    log::error(error.message);
    return fail(error);
  }
  return {};
}

}  // namespace qob
