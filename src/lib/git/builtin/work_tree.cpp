/*
 * Writes a listed tree to disk, folders first and then the files and links in parallel.
 * write_tree_to_worktree() creates the folders on the calling thread and groups the remaining
 * entries into one batch per folder. write_batches() starts the writers, which draw batches from a
 * shared atomic counter, each with a repository handle of its own. Batches hold pointers into the
 * listing, so it must stay unchanged until the writers are joined.
 */
#include "git/builtin/work_tree.hpp"

#include <atomic>
#include <map>
#include <thread>

#include "base/log.hpp"
#include "host/file.hpp"
#include "host/files.hpp"
#include "host/system_facts.hpp"

namespace qob {
namespace {

using Blob = GitHandle<git_blob, git_blob_free>;
/// The files and links of one folder. One thread writes them all, in order: threads in one folder would wait for each
/// other, and race for names that differ only in case.
using Batch = std::vector<const TreeEntry*>;

constexpr std::size_t kMaxWriters = 8;

std::string_view kind_of(const TreeEntry& entry) {
  switch (entry.mode) {
    case GIT_FILEMODE_TREE: return "Tree";
    case GIT_FILEMODE_COMMIT: return "Commit";
    case GIT_FILEMODE_LINK: return "Symlink";
    default: return "Blob";
  }
}

bool is_folder(const TreeEntry& entry) {
  return entry.mode == GIT_FILEMODE_TREE || entry.mode == GIT_FILEMODE_COMMIT;
}

// A folder that is already there is accepted, but a link to a folder is not: entries below it
// would land wherever the link leads.
Result<void> create_folder(const Path& folder) {
  const auto created = create_directory(folder);
  return !created && is_directory(folder) && !is_link(folder) ? Result<void>() : created;
}

Result<void> create_file(const Path& file, std::string_view content, unsigned mode) {
  QOB_TRY(auto opened, File::create_new(file, mode));
  QOB_CHECK(opened.write(content));
  return opened.close();
}

Result<void> create_entry(const Path& target, git_filemode_t mode, std::string_view content) {
  if (mode != GIT_FILEMODE_LINK) {
    return create_file(target, content, mode == GIT_FILEMODE_BLOB_EXECUTABLE ? 0777 : 0666);
  }
  if (!on_windows()) {
    return create_link(content, target);
  }
  // The target becomes the content of an ordinary file here, and one that is not valid UTF-8 is
  // refused.
  if (!is_valid_utf8(content)) {
    return fail("Invalid UTF-8 in symlink target for {}: {}", target, debug_text(to_valid_utf8(content)));
  }
  return create_file(target, trim_end(content, "\n"), 0666);
}

Result<void> write_batch(const Repository& repository, const Path& root, const Batch& batch) {
  for (const TreeEntry* entry : batch) {
    QOB_TRY(const auto blob, git_acquire<Blob>(git_blob_lookup, repository.get(), &entry->id));
    const std::string_view content(static_cast<const char*>(git_blob_rawcontent(blob.get())),
                                   git_blob_rawsize(blob.get()));
    const Path target = root / entry->path;
    auto created = create_entry(target, entry->mode, content);
    // Names that differ in the tree can be one name to the file system, such as "Readme" and
    // "README" where case is ignored. The earlier file is removed and the later entry wins, the
    // same way at each run because a batch is written in order. If the removal fails, the first
    // error stands.
    if (!created && created.error().kind == ErrorKind::AlreadyExists && remove_file(target)) {
      created = create_entry(target, entry->mode, content);
    }
    QOB_CHECK(created);
  }
  return {};
}

Result<void> write_batches(const Path& git_directory, const Path& root, const std::vector<Batch>& batches) {
  std::atomic<std::size_t> next = 0;
  const auto take_batches = [&]() -> Result<void> {
    // Threads that shared one handle would also share the lock under which it inflates an object.
    QOB_TRY(const auto repository, Repository::open(git_directory));
    for (std::size_t index = next++; index < batches.size(); index = next++) {
      // Moving the counter to the end stops the other writers once they finish the batch they are
      // on.
      QOB_CHECK(write_batch(repository, root, batches[index]).or_else([&](const Error&) { next = batches.size(); }));
    }
    return {};
  };

  // With 20 batches and 4 processors this gives 4 writers; with no batches it gives none. Each
  // writer fills its own slot, so the outcomes need no lock.
  std::vector<Result<void>> outcomes(std::min({kMaxWriters, std::size_t{cpu_count()}, batches.size()}));
  std::vector<std::jthread> writers;
  writers.reserve(outcomes.size());
  for (Result<void>& outcome : outcomes) {
    writers.emplace_back([&] { outcome = take_batches(); });
  }
  // Destroying the threads joins them, and the outcomes may not be read before that.
  writers.clear();
  for (const Result<void>& outcome : outcomes) {
    QOB_CHECK(outcome);
  }
  return {};
}

}  // namespace

Result<void> write_tree_to_worktree(const Repository& repository, const TreeListing& listing) {
  QOB_TRY(const Path root, repository.work_directory());
  std::vector<Batch> batches;
  std::map<std::string_view, std::size_t> batch_of_folder;
  // Every folder is there before the first link, so no link can take a folder's place, whatever the file system makes
  // of the names.
  for (const TreeEntry& entry : listing) {
    log::debug("{} entry: {}", kind_of(entry), entry.name());
    if (is_folder(entry)) {
      QOB_CHECK(create_folder(root / entry.path));
      continue;
    }
    // "src/a.c" has 7 characters and its name 3, which leaves "src/" as the key; a file in the
    // root has an empty key. The keys are views into the listing's paths.
    const std::string_view folder(entry.path.data(), entry.path.size() - entry.name().size());
    // A new folder gets the next free index, and a known one keeps its own. The resize below adds
    // a batch only in the first case.
    const std::size_t index = batch_of_folder.try_emplace(folder, batches.size()).first->second;
    batches.resize(batch_of_folder.size());
    batches[index].push_back(&entry);
  }
  return write_batches(repository.git_directory(), root, batches);
}

}  // namespace qob
