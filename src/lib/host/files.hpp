#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "host/path.hpp"

// Single files and folders. An error says what was being done to which of them after the system's own text, so that
// every caller's message names the place.
namespace qob {

/// On Windows a junction counts as a link.
enum class FileType { File, Directory, Link, Other };

struct FileTime {
  /// Since 1970.
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
};

struct FileStatus {
  FileType type = FileType::Other;
  std::uint64_t size = 0;
  FileTime modified;
  /// When the status last changed; on Windows, when the file was created.
  FileTime changed;
  /// The permission bits; 0 on Windows.
  unsigned mode = 0;
};

struct DirectoryEntry {
  std::string name;
  /// Of the entry itself, not of what a link points to.
  FileType type = FileType::Other;
};

/// Follows links.
Result<FileStatus> file_status(const Path& path);
/// Describes a link itself.
Result<FileStatus> link_status(const Path& path);

/// These three follow links, and are false when the path cannot be examined.
bool exists(const Path& path);
bool is_file(const Path& path);
bool is_directory(const Path& path);
bool is_link(const Path& path);
/// Whether `path` is one of the stubs that Windows keeps for Store programs that are not installed.
bool is_app_execution_alias(const Path& path);

/// In byte order of the names.
Result<std::vector<DirectoryEntry>> list_directory(const Path& directory);
/// Resolves every link. On Windows the result has the extended-length form.
Result<Path> canonical_path(const Path& path);

Result<std::string> read_file(const Path& file);
/// Also fails when the bytes are not UTF-8.
Result<std::string> read_text_file(const Path& file);
/// Writes in place; for files that nobody else reads meanwhile.
Result<void> write_file(const Path& file, std::string_view content);
/// Replaces `file`, or the target of a link, and keeps its mode. A reader sees the old bytes or the new, never a mix.
Result<void> replace_file(const Path& file, std::string_view content);
/// The names of drafts and temporary directories.
std::string fresh_hidden_name();
bool is_hidden_name(std::string_view name);
/// Such a name in the folder of `path`, for what is to take its place or to be moved out of it.
Path hidden_sibling(const Path& path);
/// Overwrites `to`, and gives it the mode and the time of `from`.
Result<void> copy_file(const Path& from, const Path& to);

/// Fails with `AlreadyExists` when anything is there. Windows ignores `mode`.
Result<void> create_directory(const Path& directory, unsigned mode = 0777);
/// Creates the missing parents too, and accepts an existing directory.
Result<void> create_directories(const Path& directory);
/// The same, but accepts anything that exists.
Result<void> ensure_path(const Path& directory);

Result<void> create_link(std::string_view target, const Path& link);
Result<void> create_hard_link(const Path& target, const Path& link);
Result<std::string> read_link(const Path& link);
/// Does nothing on Windows.
Result<void> set_mode(const Path& path, unsigned mode);

/// Replaces a file at `to`.
Result<void> rename_path(const Path& from, const Path& to);
/// Removes a file, read-only or not, or a link itself; never a directory.
Result<void> remove_file(const Path& file);
Result<void> remove_empty_directory(const Path& directory);

}  // namespace qob
