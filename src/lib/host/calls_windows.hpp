#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "host/claims/lock_file.hpp"
#include "host/file.hpp"
#include "host/files.hpp"
#include "host/os_error.hpp"

// The conventions of Win32 calls, for the files that make them.
namespace qob::win32 {

/// For a call that returns false and sets the thread's last error.
inline Result<void> checked(bool succeeded) {
  return succeeded ? Result<void>() : fail(last_os_error());
}

/// Between UTF-8 and UTF-16. What is not valid becomes U+FFFD.
std::wstring to_wide(std::string_view text);
std::string from_wide(std::wstring_view text);
/// The same, but half a surrogate pair becomes the three bytes that would stand for it, which are no UTF-8: whatever
/// checks the text refuses it then, as it refuses the invalid bytes that another host hands over, rather than take it
/// for U+FFFD.
std::string from_wide_keeping_faults(std::wstring_view text);

/// For a call that fills a buffer and returns the length of its text, at least the buffer's size when that is too
/// small, or 0 when it fails.
template <class Call>
Result<std::string> text_from(Call call) {
  for (std::wstring buffer(MAX_PATH, L'\0');; buffer.resize(buffer.size() * 2)) {
    const DWORD length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
    QOB_CHECK(checked(length != 0));
    if (length < buffer.size()) {
      return from_wide({buffer.data(), length});
    }
  }
}

/// The absolute path that Windows takes `path` for, in the ordinary spelling. Empty when it can name nothing.
std::string full_path(const Path& path);
/// The path as a file call takes it, however long it is.
std::wstring wide_path(const Path& path);

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Result<File> open_handle(const Path& path, DWORD access, DWORD disposition, DWORD flags = 0, DWORD sharing = kShareAll);

/// Whether the file that `seen` opened is the one that `path` names in its folder, and not one elsewhere that a link
/// there leads to, which Wine shows as a plain file.
bool bears_its_own_name(const File& seen, const Path& path);
/// What a file is that is no plain file, by its attributes, the tag of its reparse point and its type; none for a plain
/// file. A link opened as itself, which shows the attributes of what it stands for besides, counts as a link.
std::optional<NotALockFile> odd_file_kind(DWORD attributes, DWORD reparse_tag, DWORD file_type);
/// The same of an opened file; a handle whose attributes cannot be read is a device's.
std::optional<NotALockFile> not_a_plain_file(const File& seen);

/// The file `lock`, which only one can have open, and which the system deletes when its holder lets go. What bears
/// the name is looked at before, following no link: anything but a plain file is refused, and left as it is, and
/// nothing is made where a link leads to nothing. The handle that is returned is checked likewise, and marked for
/// deletion, by itself: a name swapped in meanwhile is neither taken for the lock nor deleted.
Result<File> open_named_lock_file(const Path& lock);

/// Such a file beside `path`.
inline Result<File> open_lock_file(const Path& path) {
  return open_named_lock_file(path.text() + ".lock");
}

/// The file `lock` likewise, waiting on while the file of a holder that let go is being deleted, and also while it is
/// held unless `wait_for_holder` is false.
Result<File> open_lock_file_alone(const Path& lock, bool wait_for_holder);

inline File owned(HANDLE handle) {
  return File(reinterpret_cast<File::Native>(handle));
}

inline HANDLE handle_of(const File& file) {
  return reinterpret_cast<HANDLE>(file.native());
}

/// Between the system's times and those since 1970.
FileTime from_file_time(FILETIME time);
FILETIME to_file_time(std::int64_t seconds);

}  // namespace qob::win32
