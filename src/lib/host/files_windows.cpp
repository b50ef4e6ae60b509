#include "base/retry.hpp"
#include "base/scope_exit.hpp"
#include "host/calls_windows.hpp"
#include "host/files.hpp"
#include "host/native.hpp"

namespace qob {
namespace {

using namespace win32;

/// The pauses double from 10 ms, to about two and a half seconds in all.
constexpr int kRenameRetries = 8;

Result<WIN32_FILE_ATTRIBUTE_DATA> attributes_of(const Path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  QOB_CHECK(checked(GetFileAttributesExW(wide_path(path).c_str(), GetFileExInfoStandard, &data))
                .map_error(doing("looking at", path)));
  return data;
}

bool has_attribute(const Path& path, DWORD attribute) {
  const auto data = attributes_of(path);
  return data && (data->dwFileAttributes & attribute) != 0;
}

/// Tells what kind of reparse point `path` is; 0 when that cannot be found out.
DWORD reparse_tag(const Path& path) {
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileW(wide_path(path).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return 0;
  }
  FindClose(search);
  return entry.dwReserved0;
}

FileType type_of(const Path& path, DWORD attributes) {
  // Cloud placeholders and Store aliases are reparse points too, but stand for no other name. In doubt it is a link,
  // so that no removal passes through it.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    if (const DWORD tag = reparse_tag(path); tag == 0 || IsReparseTagNameSurrogate(tag)) {
      return FileType::Link;
    }
  }
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? FileType::Directory : FileType::File;
}

template <class Data>
FileStatus status_from(const Data& data, FileType type) {
  return {.type = type,
          .size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
          .modified = from_file_time(data.ftLastWriteTime),
          .changed = from_file_time(data.ftCreationTime)};
}

Result<File> open_to_examine(const Path& path) {
  return open_handle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
}

/// Changes a link itself, not its target. If this fails, the next step says why.
void clear_read_only(const Path& path) {
  if (const auto data = attributes_of(path); data && (data->dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
    const DWORD others = data->dwFileAttributes & ~FILE_ATTRIBUTE_READONLY;
    SetFileAttributesW(wide_path(path).c_str(), others == 0 ? FILE_ATTRIBUTE_NORMAL : others);
  }
}

}  // namespace

Result<FileStatus> file_status(const Path& path) {
  if (auto own = link_status(path); !own || own->type != FileType::Link) {
    return own;
  }
  const auto looking = doing("looking at", path);
  QOB_TRY(const auto target, open_to_examine(path).map_error(looking));
  BY_HANDLE_FILE_INFORMATION data{};
  QOB_CHECK(checked(GetFileInformationByHandle(handle_of(target), &data)).map_error(looking));
  return status_from(data, type_of(path, data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY));
}

Result<FileStatus> link_status(const Path& path) {
  QOB_TRY(const auto data, attributes_of(path));
  return status_from(data, type_of(path, data.dwFileAttributes));
}

bool is_app_execution_alias(const Path& path) {
  return has_attribute(path, FILE_ATTRIBUTE_REPARSE_POINT) && reparse_tag(path) == IO_REPARSE_TAG_APPEXECLINK;
}

bool native::is_program(const Path& path) {
  return is_file(path);
}

Result<std::vector<DirectoryEntry>> native::directory_entries(const Path& directory) {
  std::vector<DirectoryEntry> entries;
  if (directory.empty()) {
    return fail(os_error(ERROR_PATH_NOT_FOUND));  // The pattern below would list the working directory.
  }
  const auto listing = doing("listing", directory);
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileExW(wide_path(directory / "*").c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    // The top of an empty drive has not even ".".
    const Error error = last_os_error();
    return error.os_code == ERROR_FILE_NOT_FOUND && is_directory(directory) ? Result<decltype(entries)>()
                                                                            : fail(listing(error));
  }
  const ScopeExit close([&] { FindClose(search); });

  do {
    if (const std::string name = from_wide(entry.cFileName); name != "." && name != "..") {
      entries.push_back({.name = name, .type = type_of(directory / name, entry.dwFileAttributes)});
    }
  } while (FindNextFileW(search, &entry));
  QOB_CHECK(checked(GetLastError() == ERROR_NO_MORE_FILES).map_error(listing));
  return entries;
}

Result<Path> canonical_path(const Path& path) {
  const auto resolving = doing("resolving", path);
  QOB_TRY(const auto file, open_to_examine(path).map_error(resolving));
  return text_from([&](wchar_t* buffer, DWORD size) {
           return GetFinalPathNameByHandleW(handle_of(file), buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
         })
      .map_error(resolving);
}

Result<void> copy_file(const Path& from, const Path& to) {
  if (is_link(to)) {
    QOB_CHECK(remove_file(to));
  }
  clear_read_only(to);
  return checked(CopyFileW(wide_path(from).c_str(), wide_path(to).c_str(), FALSE))
      .map_error(doing("copying", from, to));
}

Result<void> create_directory(const Path& directory, unsigned) {
  return checked(CreateDirectoryW(wide_path(directory).c_str(), nullptr))
      .map_error(doing("creating the folder", directory));
}

Result<void> set_mode(const Path&, unsigned) {
  return {};
}

Result<void> rename_path(const Path& from, const Path& to) {
  const std::wstring source = wide_path(from);
  const std::wstring target = wide_path(to);
  return retry([&](int) { return checked(MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)); },
               [](int attempt, const Error& error) {
                 return may_be_in_use(error) && attempt <= kRenameRetries ? RetryDelay(5 << attempt) : std::nullopt;
               })
      .map_error(doing("renaming", from, to));
}

Result<void> remove_file(const Path& file) {
  if (has_attribute(file, FILE_ATTRIBUTE_DIRECTORY)) {
    // A junction or a link to a directory goes the way of a directory, whatever its target holds.
    return is_link(file) ? remove_empty_directory(file) : fail(doing("removing", file)(os_error(ERROR_ACCESS_DENIED)));
  }
  clear_read_only(file);
  return checked(DeleteFileW(wide_path(file).c_str())).map_error(doing("removing", file));
}

Result<void> remove_empty_directory(const Path& directory) {
  clear_read_only(directory);
  return checked(RemoveDirectoryW(wide_path(directory).c_str())).map_error(doing("removing the folder", directory));
}

}  // namespace qob
