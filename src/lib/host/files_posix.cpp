#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "base/scope_exit.hpp"
#include "host/calls_posix.hpp"
#include "host/files.hpp"
#include "host/native.hpp"

namespace qob {
namespace {

using namespace posix;

constexpr unsigned kPermissionBits = 0777;

FileType type_of(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return FileType::File;
    case S_IFDIR: return FileType::Directory;
    case S_IFLNK: return FileType::Link;
    default: return FileType::Other;
  }
}

FileTime time_of(const timespec& time) {
  return {.seconds = time.tv_sec, .nanoseconds = static_cast<std::uint32_t>(time.tv_nsec)};
}

Result<FileStatus> status_by(int (*examine)(const char*, struct stat*), const Path& path) {
  struct stat status {};
  QOB_CHECK(checked(examine(c_path(path), &status)).map_error(doing("looking at", path)));
  return FileStatus{.type = type_of(status.st_mode),
                    .size = static_cast<std::uint64_t>(status.st_size),
                    .modified = time_of(status.st_mtim),
                    .changed = time_of(status.st_ctim),
                    .mode = status.st_mode & kPermissionBits};
}

FileType type_of(const dirent& entry, const Path& directory) {
  if (entry.d_type != DT_UNKNOWN) {
    return type_of(DTTOIF(entry.d_type));
  }
  return link_status(directory / entry.d_name).value_or(FileStatus()).type;
}

}  // namespace

Result<FileStatus> file_status(const Path& path) {
  return status_by(::stat, path);
}

Result<FileStatus> link_status(const Path& path) {
  return status_by(::lstat, path);
}

bool is_app_execution_alias(const Path&) {
  return false;
}

bool native::is_program(const Path& path) {
  return is_file(path) && ::access(c_path(path), X_OK) == 0;
}

Result<std::vector<DirectoryEntry>> native::directory_entries(const Path& directory) {
  const auto listing_it = doing("listing", directory);
  DIR* listing = ::opendir(c_path(directory));
  if (!listing) {
    return fail(listing_it(last_os_error()));
  }
  const ScopeExit close([&] { ::closedir(listing); });

  std::vector<DirectoryEntry> entries;
  for (errno = 0; const dirent* entry = ::readdir(listing); errno = 0) {
    if (const std::string name = entry->d_name; name != "." && name != "..") {
      entries.push_back({.name = name, .type = type_of(*entry, directory)});
    }
  }
  if (errno != 0) {
    return fail(listing_it(last_os_error()));
  }
  return entries;
}

Result<Path> canonical_path(const Path& path) {
  std::array<char, PATH_MAX> resolved{};
  if (!::realpath(c_path(path), resolved.data())) {
    return fail(doing("resolving", path)(last_os_error()));
  }
  return Path(resolved.data());
}

Result<void> copy_file(const Path& from, const Path& to) {
  QOB_TRY(const auto status, file_status(from));
  if (status.type != FileType::File) {
    return fail(doing("copying", from, to)(os_error(status.type == FileType::Directory ? EISDIR : EINVAL)));
  }
  QOB_TRY(auto source, File::open(from));
  // Made anew rather than emptied: `to` may be read-only, a link, or `from` under another name.
  if (is_link(to) || is_file(to)) {
    QOB_CHECK(remove_file(to));
  }
  QOB_TRY(auto copy, File::create_new(to, status.mode));
  QOB_CHECK(source.read_pieces([&](std::string_view piece) { return copy.write(piece); }));
  QOB_CHECK(set_mode(to, status.mode));
  QOB_CHECK(copy.set_modified(status.modified.seconds));
  return copy.close();
}

Result<void> create_directory(const Path& directory, unsigned mode) {
  return checked(::mkdir(c_path(directory), mode)).map_error(doing("creating the folder", directory));
}

Result<void> create_link(std::string_view target, const Path& link) {
  return checked(::symlink(c_path(target), c_path(link))).map_error(doing("making the link", link));
}

Result<void> create_hard_link(const Path& target, const Path& link) {
  return checked(::link(c_path(target), c_path(link))).map_error(doing("linking", link, target));
}

Result<std::string> read_link(const Path& link) {
  std::array<char, PATH_MAX> target{};
  const auto size = ::readlink(c_path(link), target.data(), target.size());
  QOB_CHECK(checked(size).map_error(doing("reading the link", link)));
  return std::string(target.data(), size);
}

Result<void> set_mode(const Path& path, unsigned mode) {
  return checked(::chmod(c_path(path), mode & kPermissionBits)).map_error(doing("changing the mode of", path));
}

Result<void> rename_path(const Path& from, const Path& to) {
  return checked(std::rename(c_path(from), c_path(to))).map_error(doing("renaming", from, to));
}

Result<void> remove_file(const Path& file) {
  return checked(::unlink(c_path(file))).map_error(doing("removing", file));
}

Result<void> remove_empty_directory(const Path& directory) {
  return checked(::rmdir(c_path(directory))).map_error(doing("removing the folder", directory));
}

}  // namespace qob
