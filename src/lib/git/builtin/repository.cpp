/*
 * Opens or creates libgit2 repositories and wraps the lookups and reference updates that cloning
 * needs. Both ways in, open() and initialise(), start the library first and then hand the owned
 * handle to a Repository. The other methods borrow that handle for a single call and return owned
 * objects, copied ids or errors made from libgit2's return codes. HEAD can be written through
 * libgit2 as a symbolic reference, or directly as a file holding a commit id.
 */
#include "git/builtin/repository.hpp"

#include "host/files.hpp"
#include "host/processes/interrupt.hpp"

namespace qob {
namespace {

constexpr int kOverwrite = 1;

// libgit2 ends directory paths with a slash: "/a/b/.git/" becomes "/a/b/.git".
Path directory_from(const char* with_final_slash) {
  return trim_end(with_final_slash, "/");
}

}  // namespace

Result<Repository> Repository::open(const Path& directory) {
  QOB_CHECK(start_libgit2());
  QOB_TRY(auto handle, git_acquire<Handle>(git_repository_open, directory.text().c_str()));
  return Repository(std::move(handle));
}

Result<Repository> Repository::create(const Path& work_directory) {
  return initialise(work_directory, /*bare=*/false);
}

Result<Repository> Repository::create_bare(const Path& git_directory) {
  return initialise(git_directory, /*bare=*/true);
}

Result<Repository> Repository::initialise(const Path& directory, bool bare) {
  QOB_CHECK(start_libgit2());
  // It makes the folders on its way: begun after an interrupt's clean-ups took a staged checkout away, it would make
  // the checkout's skeleton again, to stay there.
  const UninterruptedStep step;
  QOB_TRY(auto handle, git_acquire<Handle>(git_repository_init, directory.text().c_str(), bare));
  return Repository(std::move(handle));
}

Path Repository::git_directory() const {
  return directory_from(git_repository_path(get()));
}

Result<Path> Repository::work_directory() const {
  // libgit2 gives null here for a bare repository.
  const char* directory = git_repository_workdir(get());
  if (directory == nullptr) {
    return fail("Repository has no working directory");
  }
  return directory_from(directory);
}

Result<Commit> Repository::find_commit(const git_oid& id) const {
  return git_acquire<Commit>(git_commit_lookup, get(), &id);
}

Result<Tree> Repository::tree_of(const git_oid& commit) const {
  QOB_TRY(const auto found, find_commit(commit));
  return git_acquire<Tree>(git_commit_tree, found.get());
}

Result<git_oid> Repository::peel_to_commit(const std::string& reference) const {
  using Object = GitHandle<git_object, git_object_free>;
  QOB_TRY(const auto found, git_acquire<Reference>(git_reference_lookup, get(), reference.c_str()));
  QOB_TRY(const auto commit, git_acquire<Object>(git_reference_peel, found.get(), GIT_OBJECT_COMMIT));
  // The id lies inside the object, so it is copied before the handle frees that object.
  return *git_object_id(commit.get());
}

Result<void> Repository::set_reference(const std::string& name, const git_oid& id,
                                       const std::string& reflog_message) const {
  // The new reference comes back as a handle that is freed at once; what counts is the return
  // code. Without the overwrite flag, an existing name would be an error.
  QOB_CHECK(git_acquire<Reference>(git_reference_create, get(), name.c_str(), &id, kOverwrite, reflog_message.c_str()));
  return {};
}

Result<void> Repository::set_head_symbolic(const std::string& reference, const std::string& reflog_message) const {
  QOB_CHECK(git_acquire<Reference>(git_reference_symbolic_create, get(), "HEAD", reference.c_str(), kOverwrite,
                                   reflog_message.c_str()));
  return {};
}

// Replaces the file's content, so a HEAD that named a branch now holds the 40 digits and a
// newline, and the branch itself stays where it was.
Result<void> Repository::write_head(const git_oid& commit) const {
  return write_file(git_directory() / "HEAD", full_id(commit) + "\n");
}

}  // namespace qob
