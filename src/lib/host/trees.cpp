/*
 * Copies, moves, removes and searches directory trees. Copying and moving a tree recurse through a
 * helper for single entries, which goes by the type of the entry itself, so that a link is carried
 * over as a link. Both merge into a destination that holds something already, and replace files of
 * the same name. The copies with retry are a separate path, which repeats single files that may be
 * in use. A failure ends the work and leaves in place what was done until then.
 */
#include "host/trees.hpp"

#include "base/log.hpp"
#include "base/retry.hpp"
#include "host/file.hpp"
#include "host/files.hpp"
#include "host/os_error.hpp"
#include "host/path_forms.hpp"

namespace qob {
namespace {

constexpr int kDefaultCopyRetries = 3;
constexpr std::chrono::milliseconds kDefaultCopyDelay{100};
constexpr unsigned kOwnerMayChange = 0700;

// `retry` asks the second function after each failure: a delay means another attempt, nothing
// means giving up. With `max_retries` 3, a failure of attempts 1 to 3 leads to another, and that
// of attempt 4 is final. Errors that do not come from a file in use are final at once. `attempts`
// lives outside, so that the last message can tell the number.
Result<void> copy_file_with_retry(const Path& from, const Path& to, int max_retries, std::chrono::milliseconds delay) {
  const auto from_to = [&] { return fmt::format("{} to {}", debug_text(from.text()), debug_text(to.text())); };
  int attempts = 0;
  const auto copied = retry(
      [&](int attempt) {
        attempts = attempt;
        return copy_file(from, to);
      },
      [&](int attempt, const Error& error) -> RetryDelay {
        if (!may_be_in_use(error) || attempt > max_retries) {
          return std::nullopt;
        }
        log::warn("Failed to copy {} (attempt {}/{}): {}. Retrying...", from_to(), attempt, max_retries, error);
        return delay;
      });
  return copied ? copied : copied.map_error(context("Failed to copy {} after {} attempts", from_to(), attempts));
}

// What is already gone counts as removed; other errors pass through.
Result<void> unless_missing(Result<void> removed) {
  return !removed && removed.error().kind == ErrorKind::NotFound ? Result<void>() : removed;
}

Result<void> copy_entry(FileType type, const Path& from, const Path& to) {
  // A file or link in the way goes first, whatever is to come. An old directory stays, so that
  // `copy_tree` can merge into it.
  if (const auto old = link_status(to); old && old->type != FileType::Directory) {
    QOB_CHECK(remove_file(to));
  }
  switch (type) {
    case FileType::Directory: return copy_tree(from, to);
    case FileType::Link: return read_link(from).and_then([&](const auto& target) { return create_link(target, to); });
    default: return copy_file(from, to);
  }
}

// The quick way is to rename the entry as a whole. That fails, for example, where a directory
// would land on a file or on a directory that is not empty. Then an old file or link is removed,
// and the move is tried again, entry by entry for a directory.
Result<void> move_entry(FileType type, const Path& from, const Path& to) {
  if (rename_path(from, to)) {
    return {};
  }
  if (const auto old = link_status(to); old && old->type != FileType::Directory) {
    QOB_CHECK(remove_file(to));
  }
  return type == FileType::Directory ? move_tree(from, to) : rename_path(from, to);
}

// Judges the path itself, so a link is removed and its target is left alone.
Result<void> remove_entry(const Path& path) {
  QOB_TRY(const auto status, link_status(path));
  if (status.type != FileType::Directory) {
    return remove_file(path);
  }
  // The owner needs all three rights to list a directory and remove what it holds: 0555 becomes
  // 0755.
  if ((status.mode & kOwnerMayChange) != kOwnerMayChange) {
    (void)set_mode(path, status.mode | kOwnerMayChange);  // If this fails, the next step says why.
  }
  QOB_TRY(const auto entries, list_directory(path));
  for (const auto& entry : entries) {
    // An entry that has vanished since the listing is no failure.
    QOB_CHECK(unless_missing(remove_entry(path / entry.name)));
  }
  return remove_empty_directory(path);
}

/// With a separator or "." at its end, the path of a link would mean the link's target.
Path ending_in_its_name(const Path& path) {
  return path.name().empty() ? path : path.parent() / path.name();
}

/// Looks through one depth after the other. Links are not entered, and what cannot be listed is passed over.
std::vector<Path> find_entries(const Path& root, std::string_view name) {
  std::vector<Path> found;
  for (std::vector<Path> level = {root}; !level.empty();) {
    // Where the hits of this depth begin. Only they are sorted, so "b/x" stays before the deeper
    // "a/c/x".
    const auto shallower = std::ssize(found);
    // The exchange empties `level` while its old content is walked, so that it can gather the next
    // depth.
    for (const auto& directory : std::exchange(level, {})) {
      for (const auto& entry : list_directory(directory).value_or(std::vector<DirectoryEntry>())) {
        if (equals_ignoring_case(entry.name, name)) {
          found.push_back(directory / entry.name);
        }
        if (entry.type == FileType::Directory) {
          level.push_back(directory / entry.name);
        }
      }
    }
    std::ranges::sort(found.begin() + shallower, found.end(), {}, &Path::text);
  }
  return found;
}

}  // namespace

Result<void> copy_with_retry(const Path& source, const Path& destination, int max_retries,
                             std::chrono::milliseconds delay) {
  QOB_CHECK(ensure_path(destination));
  QOB_TRY(const auto entries, list_directory(source));
  for (const auto& entry : entries) {
    const Path from = source / entry.name;
    const Path to = destination / entry.name;
    QOB_CHECK(is_directory(from) ? copy_with_retry(from, to, max_retries, delay)
                                 : copy_file_with_retry(from, to, max_retries, delay));
  }
  return {};
}

Result<void> copy_with_default_retry(const Path& source, const Path& destination) {
  return copy_with_retry(source, destination, kDefaultCopyRetries, kDefaultCopyDelay);
}

Result<void> copy_entry_with_default_retry(const Path& from, const Path& to) {
  return is_directory(from) ? copy_with_default_retry(from, to)
                            : copy_file_with_retry(from, to, kDefaultCopyRetries, kDefaultCopyDelay);
}

Result<void> copy_tree(const Path& source, const Path& destination) {
  QOB_TRY(const auto status, file_status(source));
  // Source and listing are read before anything is created, so an unreadable source leaves no
  // empty destination.
  QOB_TRY(const auto entries, list_directory(source));
  QOB_CHECK(create_directories(destination));
  for (const auto& entry : entries) {
    QOB_CHECK(copy_entry(entry.type, source / entry.name, destination / entry.name));
  }
  // Last, since filling a directory changes its time. Not every host can open a directory.
  if (auto directory = File::open(destination)) {
    (void)directory->set_modified(status.modified.seconds);
  }
  // The copy stays changeable for its owner, even where the source was read-only: 0555 becomes
  // 0755.
  return set_mode(destination, status.mode | kOwnerMayChange);
}

Result<void> move_tree(const Path& source, const Path& destination) {
  // A destination that is missing or empty makes way for renaming the whole tree. Removing it
  // fails when it holds something, and then the entries are moved in one by one, which leaves the
  // source directory itself behind. A link is not removed, so the entries go into the directory
  // that it points to.
  if (!is_link(destination) && unless_missing(remove_empty_directory(destination))) {
    return rename_path(source, destination);
  }
  QOB_TRY(const auto entries, list_directory(source));
  for (const auto& entry : entries) {
    QOB_CHECK(move_entry(entry.type, source / entry.name, destination / entry.name));
  }
  return {};
}

Result<void> remove_tree(const Path& path) {
  return unless_missing(remove_entry(ending_in_its_name(path)));
}

Result<void> remove_directory(const Path& path) {
  const Path expanded = expand_tilde(path);
  // Only a missing directory is answered here, with a warning; any other error is left for
  // `remove_tree` to meet and report.
  if (const auto status = link_status(ending_in_its_name(expanded));
      !status && status.error().kind == ErrorKind::NotFound) {
    log::warn("Directory {} does not exist, didn't remove", expanded);
    return {};
  }
  return remove_tree(expanded);
}

std::vector<Path> find_files_by_name(const Path& root, std::string_view name, std::string_view extension) {
  // "txt" and ".txt" mean the same, and without an extension the bare name is sought.
  extension = trim_start(extension, ".");
  return find_entries(root, extension.empty() ? std::string(name) : fmt::format("{}.{}", name, extension));
}

std::vector<Path> find_existing_paths(const Path& root, std::string_view name) {
  // For "build", the hit "a/build/x/build" goes, since "a/build" holds it.
  auto found = keep_outermost_paths(find_entries(root, name));
  std::erase_if(found, [](const Path& path) { return !is_directory(path); });
  return found;
}

std::vector<Path> keep_outermost_paths(const std::vector<Path>& paths) {
  std::vector<Path> kept;
  for (const auto& path : paths) {
    if (std::ranges::none_of(kept, [&](const Path& outer) { return path.starts_with(outer); })) {
      // A later path may hold some that were kept before: "a/b", "c", "a" leaves "c", "a".
      std::erase_if(kept, [&](const Path& inner) { return inner.starts_with(path); });
      kept.push_back(path);
    }
  }
  return kept;
}

}  // namespace qob
