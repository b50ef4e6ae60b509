/*
 * Opens the repository at the given directory and shortens the id of HEAD's commit.
 */
#include "git/commit_hash.hpp"

#include "git/builtin/repository.hpp"

namespace qob {

Result<std::string> get_commit_hash(const Path& directory) {
  QOB_TRY(const auto repository, Repository::open(directory));
  return repository.peel_to_commit("HEAD").map(short_id);
}

}  // namespace qob
