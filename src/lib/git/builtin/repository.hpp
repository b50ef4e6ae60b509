#pragma once

#include <string>

#include "git/builtin/libgit2.hpp"
#include "host/path.hpp"

namespace qob {

/// An open repository, for one thread at a time. Its files cannot be moved or removed on Windows while it lives.
class Repository {
 public:
  /// `directory` is a work tree or a git directory; the folders above it are not searched.
  static Result<Repository> open(const Path& directory);
  static Result<Repository> create(const Path& work_directory);
  static Result<Repository> create_bare(const Path& git_directory);

  [[nodiscard]] git_repository* get() const { return handle_.get(); }
  [[nodiscard]] Path git_directory() const;
  /// Fails for a bare repository.
  [[nodiscard]] Result<Path> work_directory() const;

  /// The object itself must be a commit: an annotated tag is not followed.
  [[nodiscard]] Result<Commit> find_commit(const git_oid& id) const;
  [[nodiscard]] Result<Tree> tree_of(const git_oid& commit) const;
  /// The commit that a full reference name leads to, through symbolic references and annotated tags.
  [[nodiscard]] Result<git_oid> peel_to_commit(const std::string& reference) const;

  /// Creates or overwrites the reference itself, also when it is a symbolic one.
  Result<void> set_reference(const std::string& name, const git_oid& id, const std::string& reflog_message) const;
  Result<void> set_head_symbolic(const std::string& reference, const std::string& reflog_message) const;
  /// Detaches HEAD without a reflog entry.
  Result<void> write_head(const git_oid& commit) const;

 private:
  using Handle = GitHandle<git_repository, git_repository_free>;

  explicit Repository(Handle handle) : handle_(std::move(handle)) {}
  static Result<Repository> initialise(const Path& directory, bool bare);

  Handle handle_;
};

}  // namespace qob
