#include "git/builtin/index.hpp"

#include "host/files.hpp"

namespace qob {
namespace {

using Index = GitHandle<git_index, git_index_free>;

git_index_time index_time(FileTime time) {
  if (time.seconds < 0) {
    return {};
  }
  return {.seconds = static_cast<std::int32_t>(time.seconds), .nanoseconds = time.nanoseconds};
}

/// Without a status the sizes and times stay 0, which makes git look at the content.
git_index_entry index_entry(const TreeEntry& entry, const Result<FileStatus>& status) {
  git_index_entry indexed{.mode = entry.mode, .id = entry.id, .path = entry.path.c_str()};
  if (status) {
    indexed.ctime = index_time(status->changed);
    indexed.mtime = index_time(status->modified);
    indexed.file_size = status->type == FileType::Directory ? 0 : static_cast<std::uint32_t>(status->size);
  }
  return indexed;
}

}  // namespace

Result<void> write_index_from_tree(const Repository& repository, const TreeListing& listing) {
  QOB_TRY(const Path root, repository.work_directory());
  // Opened apart from the repository, it takes the entries as they are and looks no object up.
  QOB_TRY(const auto index, git_acquire<Index>(git_index_open, (repository.git_directory() / "index").text().c_str()));
  QOB_CHECK(git_result(git_index_clear(index.get())));
  for (const TreeEntry& entry : listing) {
    if (entry.mode != GIT_FILEMODE_TREE) {
      const git_index_entry indexed = index_entry(entry, link_status(root / entry.path));
      QOB_CHECK(git_result(git_index_add(index.get(), &indexed)));
    }
  }
  return git_result(git_index_write(index.get()));
}

}  // namespace qob
