/*
 * Turns the wanted reference into a commit, points HEAD at it, and then writes that commit's tree
 * to the work tree and the index. Without a wanted reference it starts from the remote's HEAD as
 * the fetch stored it. A branch makes HEAD symbolic on the way, but the last step writes the
 * commit itself into HEAD whatever the kind.
 */
#include "git/builtin/checkout_reference.hpp"

#include "base/log.hpp"
#include "git/builtin/index.hpp"
#include "git/builtin/work_tree.hpp"

namespace qob {
namespace {

using Kind = GitReference::Kind;

Result<git_oid> find_branch(const Repository& repository, const std::string& branch) {
  const std::string remote_branch = "refs/remotes/origin/" + branch;
  // The remote-tracking name is tried first because `refspec_for` has a branch fetched to that
  // place.
  if (const auto commit = repository.peel_to_commit(remote_branch)) {
    return commit;
  }
  log::debug("Could not find remote ref {}, trying local branch", remote_branch);
  return repository.peel_to_commit("refs/heads/" + branch)
      .or_else([](const Error&) { log::debug("Could not find local branch, trying packed refs"); })
      .map_error(context("Could not find branch '{}'", branch));
}

Result<git_oid> move_head_to_branch(const Repository& repository, const std::string& branch) {
  QOB_TRY(const git_oid commit, find_branch(repository, branch));
  const std::string local_branch = "refs/heads/" + branch;
  // The local branch has to exist before HEAD names it, or HEAD would point at a branch without a
  // commit.
  QOB_CHECK(repository.set_reference(local_branch, commit, "branch: Created from origin/" + branch));
  QOB_CHECK(repository.set_head_symbolic(local_branch, "checkout: moving to " + branch));
  return commit;
}

Result<git_oid> move_head(const Repository& repository, const GitReference& reference) {
  if (reference.kind == Kind::Branch) {
    return move_head_to_branch(repository, reference.name);
  }
  // A tag may be an object of its own, so it is peeled down to its commit. A commit is given by
  // its id, which is merely parsed here.
  QOB_TRY(const git_oid commit, reference.kind == Kind::Tag ? repository.peel_to_commit("refs/tags/" + reference.name)
                                                            : parse_object_id(reference.name));
  // Parsing does not show that the repository holds the object. The lookup comes before HEAD
  // changes, so an unknown id leaves HEAD alone.
  QOB_CHECK(repository.find_commit(commit));
  QOB_CHECK(repository.set_reference("HEAD", commit, "checkout: moving to " + full_id(commit)));
  return commit;
}

Result<void> checkout_commit_to_worktree(const Repository& repository, const git_oid& commit) {
  // One listing serves both the files and the index, so the two describe the same tree. HEAD is
  // written last, after both have succeeded.
  QOB_TRY(const auto listing, list_tree(repository, commit));
  QOB_CHECK(write_tree_to_worktree(repository, listing));
  QOB_CHECK(write_index_from_tree(repository, listing));
  return repository.write_head(commit);
}

}  // namespace

Result<void> checkout_reference(const Repository& repository, const GitReference& reference,
                                const StagedCheckout& staged) {
  if (reference.kind == Kind::None) {
    log::debug("Using default reference from clone");
    // The one reference that `refspec_for` has fetched when no kind is given.
    QOB_TRY(const git_oid commit, repository.peel_to_commit("refs/remotes/origin/HEAD"));
    return checkout_commit_to_worktree(repository, commit);
  }
  const char* kind = reference.kind == Kind::Branch ? "branch" : reference.kind == Kind::Tag ? "tag" : "commit";
  log::info("Checking out {}: {}", kind, reference.name);
  QOB_TRY(const git_oid commit, move_head(repository, reference));

  log::info("Checking out commit {} to worktree", full_id(commit));
  // The callback just logs; the failure itself still goes back to the caller.
  return checkout_commit_to_worktree(repository, commit).or_else([&](const Error& error) {
    log::error("Error checking out files for {} {}: {}", kind, reference.name, staged.shown(error));
  });
}

}  // namespace qob
