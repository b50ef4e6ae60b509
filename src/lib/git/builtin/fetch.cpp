/*
 * Fetches with libgit2, either into a new repository's "origin" or a single commit from a given
 * address. Both fetch functions make one attempt and leave repetition to the caller, for whom
 * `delay_between_fetches` sets the pause or the end. The kind of reference decides the refspec,
 * the depth and the tags together, so a new kind has to be handled in both places.
 */
#include "git/builtin/fetch.hpp"

#include "base/log.hpp"
#include "host/files.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

using Kind = GitReference::Kind;

constexpr std::chrono::milliseconds kFirstDelay{500};

// The leading "+" accepts a reference that was moved to an unrelated commit. The right-hand sides
// are the names that `checkout_reference` looks up later, so the two must change together.
std::string refspec_for(const GitReference& reference) {
  switch (reference.kind) {
    case Kind::Branch: return fmt::format("+refs/heads/{0}:refs/remotes/origin/{0}", reference.name);
    case Kind::Tag: return fmt::format("+refs/tags/{0}:refs/tags/{0}", reference.name);
    // An id does not tell which branch holds the commit, so the branches are fetched in full.
    case Kind::Commit: return "+refs/heads/*:refs/remotes/origin/*";
    case Kind::None: break;
  }
  return "+HEAD:refs/remotes/origin/HEAD";
}

Result<git_fetch_options> fetch_options(int depth, git_remote_autotag_option_t tags) {
  git_fetch_options options;
  // Fills the whole structure with defaults, so the fields below must be set after it.
  QOB_CHECK(git_result(git_fetch_options_init(&options, GIT_FETCH_OPTIONS_VERSION)));
  options.depth = depth;
  options.download_tags = tags;
  options.update_fetchhead = 0;
  return options;
}

/// On Windows libgit2 leaves one behind when the path is not ASCII, and git would take the whole history for a part.
void remove_empty_shallow_list(const Repository& repository) {
  const Path list = repository.git_directory() / "shallow";
  // A list with entries stays, since it marks where a shallow history really ends.
  if (read_file(list) == "") {
    (void)remove_file(list);
  }
}

}  // namespace

RetryDelay delay_between_fetches(int attempt, const Error& error) {
  // Attempts count from 1: the first failure shifts by 0 and waits 500 ms, the second shifts by 1
  // and waits 1000 ms, shown as "1s". An attempt of 0 would shift by a negative number.
  if (attempt >= kFetchAttempts) {
    return std::nullopt;
  }
  const auto delay = kFirstDelay * (1 << (attempt - 1));
  const auto milliseconds = delay.count();
  // The message may quote the address with its login, which must not reach the log.
  log::warn("Attempt {} failed: {}, retrying in {}", attempt, hide_credentials(error.message),
            milliseconds < 1000 ? fmt::format("{}ms", milliseconds) : fmt::format("{}s", milliseconds / 1000));
  return delay;
}

Result<void> fetch_from_origin(const Repository& repository, const CloneOptions& options) {
  const std::string refspec = refspec_for(options.reference);
  // The configuration keeps the address without its login, which only this fetch uses.
  QOB_TRY(const auto origin, git_acquire<Remote>(git_remote_create_with_fetchspec, repository.get(), "origin",
                                                 without_credentials(options.url).c_str(), refspec.c_str())
                                 .map_error(context("Failed to set remote name")));
  QOB_CHECK(git_result(git_remote_set_instance_url(origin.get(), options.url.c_str())));
  // A commit can lie anywhere in the history of any branch or tag.
  QOB_TRY(const auto how,
          options.reference.kind == Kind::Commit
              ? fetch_options(GIT_FETCH_DEPTH_FULL, GIT_REMOTE_DOWNLOAD_TAGS_ALL)
              : fetch_options(options.shallow ? 1 : GIT_FETCH_DEPTH_FULL, GIT_REMOTE_DOWNLOAD_TAGS_NONE));
  // With no refspecs passed, libgit2 uses the one the remote was created with.
  QOB_CHECK(git_result(git_remote_fetch(origin.get(), nullptr, &how, nullptr)).map_error(context("Failed to fetch")));
  remove_empty_shallow_list(repository);
  return {};
}

// The remote is anonymous, so the configuration gains no entry. Downloading stores the objects
// without updating references, so the caller has to keep the id to find the commit again.
Result<void> fetch_commit(const Repository& repository, const std::string& url, const git_oid& commit) {
  QOB_TRY(const auto remote, git_acquire<Remote>(git_remote_create_anonymous, repository.get(), url.c_str())
                                 .map_error(context("Failed to create remote")));
  QOB_CHECK(git_result(git_remote_connect(remote.get(), GIT_DIRECTION_FETCH, nullptr, nullptr, nullptr))
                .map_error(context("Failed to connect")));
  QOB_TRY(const auto how,
          fetch_options(1, GIT_REMOTE_DOWNLOAD_TAGS_NONE).map_error(context("Failed to prepare fetch")));

  // libgit2 wants a pointer to mutable characters. This copy owns them and has to live until the
  // download returns.
  std::string id = full_id(commit);
  char* refspec = id.data();
  const git_strarray refspecs{.strings = &refspec, .count = 1};
  return git_result(git_remote_download(remote.get(), &refspecs, &how)).map_error(context("Failed to receive"));
}

}  // namespace qob
