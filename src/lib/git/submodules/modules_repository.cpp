#include "git/submodules/modules_repository.hpp"

#include "base/log.hpp"
#include "git/builtin/config_text.hpp"
#include "git/builtin/fetch.hpp"
#include "git/builtin/index.hpp"
#include "git/builtin/work_tree.hpp"
#include "git/git_url.hpp"
#include "host/files.hpp"

namespace qob {
namespace {

/// The way between two folders of one checkout, with "/" between its steps.
std::string relative_path(const Path& from, const Path& to) {
  const Strings start = from.components();
  const Strings end = to.components();
  const auto [start_rest, end_rest] = std::ranges::mismatch(start, end);
  Strings steps(start.end() - start_rest, "..");
  steps.insert(steps.end(), end_rest, end.end());
  return join(steps, "/");
}

/// What a pointer file holds to name `folder`. libgit2 drops the blanks at the end of such a file, so a folder whose
/// name ends in one is named through its "." entry, which libgit2 and git both follow.
std::string as_pointer(std::string folder) {
  if (trim_end(folder) != folder) {
    folder += "/.";
  }
  return folder;
}

Result<void> create_modules_directory(const Path& directory, const StagedCheckout& staged) {
  const Path parent = directory.parent();
  log::info("Creating parent directories: {}", staged.shown(parent));
  QOB_CHECK(create_directories(parent).map_error(context("Failed to create parent dir {}", parent)));
  if (exists(directory)) {
    return {};
  }
  log::info("Creating modules dir: {}", staged.shown(directory));
  return create_directory(directory).map_error(context("Failed to create modules dir {}", directory));
}

Result<void> create_bare_repository(const Path& directory, const StagedCheckout& staged) {
  QOB_TRY(const auto entries, list_directory(directory));
  Strings names;
  std::ranges::transform(entries, std::back_inserter(names), &DirectoryEntry::name);
  log::info("Contents of {} before init: {}", staged.shown(directory), debug_list(names));
  if (Repository::open(directory)) {
    log::info("Repository already exists at {}", staged.shown(directory));
    return {};
  }
  log::info("Initializing new git repo at {}", staged.shown(directory));
  if (!entries.empty()) {
    return fail("the directory holds other files");
  }
  QOB_CHECK(Repository::create_bare(directory));
  return {};
}

Result<void> configure(const Path& config, const Submodule& submodule) {
  QOB_TRY(const std::string text, read_text_file(config).map_error(context("Failed to read config at {}", config)));
  if (submodule.url.find_first_of("\r\n") != std::string::npos) {
    return fail("Refusing the submodule URL {}: it holds a line break", debug_text(submodule.url));
  }
  const std::string work_tree = relative_path(submodule.modules_directory, submodule.work_tree);
  return write_file(config, as_submodule_config(text, work_tree, submodule.url, current_host()))
      .map_error(context("Failed to write config"));
}

Result<void> fetch_with_retry(const Repository& repository, const Submodule& submodule) {
  return retry([&](int) { return fetch_commit(repository, submodule.url, submodule.commit); }, delay_between_fetches)
      .map_error(context("fetch_single_commit_to_modules failed after {} attempts", kFetchAttempts));
}

}  // namespace

Result<void> init_modules_repository(const Submodule& submodule, const StagedCheckout& staged) {
  const Path& directory = submodule.modules_directory;
  const Path config = directory / "config";
  if (exists(config)) {
    log::debug("Modules repo already initialized at {}", staged.shown(directory));
    return {};
  }
  QOB_CHECK(create_modules_directory(directory, staged));
  QOB_CHECK(create_bare_repository(directory, staged).map_error(context("Failed to init git repo at {}", directory)));
  log::info("Git dir is at: {}", staged.shown(directory));
  if (!exists(config)) {
    return fail("Config file not found at {}", config);
  }
  QOB_CHECK(create_directories(submodule.work_tree));
  QOB_CHECK(configure(config, submodule));
  log::info("✓ Initialized modules repo: {}", staged.shown(directory));
  return {};
}

Result<void> create_gitlink(const Submodule& submodule, const StagedCheckout& staged) {
  const Path pointer = submodule.work_tree / ".git";
  const std::string line = "gitdir: " + as_pointer(relative_path(submodule.work_tree, submodule.modules_directory));
  QOB_CHECK(write_file(pointer, line + "\n"));
  log::debug("Created gitlink at {}: {}", staged.shown(pointer), line);
  return write_file(submodule.modules_directory / "gitdir",
                    as_pointer(relative_path(submodule.modules_directory, submodule.work_tree)) + "\n");
}

Result<void> fetch_single_commit_to_modules(const Submodule& submodule, const FetchProgress& progress) {
  const git_oid& commit = submodule.commit;
  report_progress(progress, submodule.name, 20);
  QOB_TRY(const auto repository, Repository::open(submodule.modules_directory));
  if (repository.find_commit(commit)) {
    log::debug("Commit {} already exists", short_id(commit));
    report_progress(progress, submodule.name, 70);
    return repository.write_head(commit);
  }
  report_progress(progress, submodule.name, 30);
  QOB_CHECK(check_git_url(submodule.url).map_error(context("Invalid URL '{}'", submodule.url)));
  report_progress(progress, submodule.name, 40);
  QOB_CHECK(fetch_with_retry(repository, submodule));
  report_progress(progress, submodule.name, 70);
  if (!repository.find_commit(commit)) {
    return fail("Commit {} not found after fetch", short_id(commit));
  }
  QOB_CHECK(repository.write_head(commit));
  log::debug("Fetched commit {} to modules dir", short_id(commit));
  return {};
}

Result<void> checkout_submodule_commit(const Submodule& submodule, const StagedCheckout& staged) {
  QOB_TRY(const auto repository, Repository::open(submodule.modules_directory));
  QOB_TRY(const auto listing, list_tree(repository, submodule.commit));
  QOB_CHECK(write_tree_to_worktree(repository, listing));
  log::debug("Checked out files to {}", staged.shown(submodule.work_tree));
  return write_index_from_tree(repository, listing);
}

}  // namespace qob
