#include "host/calls_windows.hpp"

#include <bit>

#include "base/encodings.hpp"
#include "base/retry.hpp"
#include "host/claims/lock_file.hpp"
#include "host/path_syntax.hpp"

namespace qob::win32 {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kNanosecondsPerTick = 100;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr std::chrono::milliseconds kLockPause{10};
constexpr int kMostLockDenials = 100;

}  // namespace

std::wstring to_wide(std::string_view text) {
  // No byte gives more than one unit.
  const int size = static_cast<int>(text.size());
  std::wstring wide(size, L'\0');
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size));
  return wide;
}

std::string from_wide(std::wstring_view text) {
  // No unit gives more than three bytes.
  const int size = static_cast<int>(text.size());
  std::string narrow(3 * text.size(), '\0');
  narrow.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), 3 * size, nullptr, nullptr));
  return narrow;
}

std::string from_wide_keeping_faults(std::wstring_view text) {
  const auto is_high = [](wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  const auto is_low = [](wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  std::string narrow;
  std::size_t valid_from = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (is_high(text[index]) && index + 1 < text.size() && is_low(text[index + 1])) {
      ++index;
    } else if (is_high(text[index]) || is_low(text[index])) {
      narrow += from_wide(text.substr(valid_from, index - valid_from));
      append_utf8(narrow, text[index]);
      valid_from = index + 1;
    }
  }
  return narrow + from_wide(text.substr(valid_from));
}

std::string full_path(const Path& path) {
  if (path.text().find('\0') != std::string::npos) {
    return {};
  }
  const std::wstring given = to_wide(path.text());
  const auto full =
      text_from([&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(given.c_str(), size, buffer, nullptr); });
  return from_extended_length(full.value_or(""));
}

std::wstring wide_path(const Path& path) {
  const std::string full = full_path(path);
  return full.empty() ? std::wstring() : to_wide(to_extended_length(full));
}

Result<File> open_handle(const Path& path, DWORD access, DWORD disposition, DWORD flags, DWORD sharing) {
  const std::wstring name = wide_path(path);
  const HANDLE handle = CreateFileW(name.c_str(), access, sharing, nullptr, disposition, flags, nullptr);
  QOB_CHECK(checked(handle != INVALID_HANDLE_VALUE));
  return File(reinterpret_cast<File::Native>(handle), path);
}

FileTime from_file_time(FILETIME time) {
  const auto ticks = std::bit_cast<std::int64_t>(time);
  return {.seconds = ticks / kTicksPerSecond - kSecondsFrom1601To1970,
          .nanoseconds = static_cast<std::uint32_t>(ticks % kTicksPerSecond * kNanosecondsPerTick)};
}

FILETIME to_file_time(std::int64_t seconds) {
  // Unsigned, because an archive can state any time.
  return std::bit_cast<FILETIME>((static_cast<std::uint64_t>(seconds) + kSecondsFrom1601To1970) * kTicksPerSecond);
}

std::optional<NotALockFile> odd_file_kind(DWORD attributes, DWORD reparse_tag, DWORD file_type) {
  // First: a link, opened as itself, has the attributes of a plain file or a directory besides.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    // A socket's name is such a point, which leads nowhere.
    return reparse_tag == IO_REPARSE_TAG_AF_UNIX ? NotALockFile::Socket : NotALockFile::Link;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    return NotALockFile::Directory;
  }
  switch (file_type) {
    case FILE_TYPE_DISK: return std::nullopt;
    case FILE_TYPE_PIPE: return NotALockFile::Pipe;
    default: return NotALockFile::Device;
  }
}

std::optional<NotALockFile> not_a_plain_file(const File& seen) {
  FILE_ATTRIBUTE_TAG_INFO attributes{};
  if (!GetFileInformationByHandleEx(handle_of(seen), FileAttributeTagInfo, &attributes, sizeof attributes)) {
    return NotALockFile::Device;
  }
  return odd_file_kind(attributes.FileAttributes, attributes.ReparseTag, GetFileType(handle_of(seen)));
}

namespace {

std::wstring final_path(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (DWORD length = 0;; path.resize(length)) {
    length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
  }
}

}  // namespace

bool bears_its_own_name(const File& seen, const Path& lock) {
  const Path full = full_path(lock);
  const auto folder = open_handle(full.parent(), FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (!folder) {
    return false;
  }
  std::wstring expected = final_path(handle_of(*folder));
  // A drive's root ends with its separator already.
  expected += (expected.ends_with(L'\\') ? L"" : L"\\") + to_wide(full.name());
  const std::wstring opened = final_path(handle_of(seen));
  return !opened.empty() && CompareStringOrdinal(opened.c_str(), static_cast<int>(opened.size()), expected.c_str(),
                                                 static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
}

namespace {

Result<void> check_is_own_plain_file(const File& opened, const Path& lock) {
  if (const auto found = not_a_plain_file(opened)) {
    return fail(not_a_lock_file(lock, *found));
  }
  if (!bears_its_own_name(opened, lock)) {
    return fail(not_a_lock_file(lock, NotALockFile::Link));
  }
  return {};
}

/// ERROR_NO_SUCH_DEVICE, which the headers lack.
constexpr DWORD kNoSuchDevice = 433;

/// Whether anything bears the name, looked at for its attributes alone: no holder's sharing refuses that, it opens
/// nothing of a device, and it makes nothing where a link leads to nothing. What is there must be a plain file.
Result<bool> look_at_lock_file(const Path& lock) {
  const auto seen =
      open_handle(lock, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS);
  if (seen) {
    QOB_CHECK(check_is_own_plain_file(*seen, lock));
    return true;
  }
  switch (seen.error().os_code) {
    case ERROR_FILE_NOT_FOUND: return false;
    // So Wine shows a socket, which it cannot open.
    case kNoSuchDevice: return fail(not_a_lock_file(lock, NotALockFile::Socket));
    default: return fail(doing("looking at", lock)(seen.error()));
  }
}

/// A name that changes between the look and the opening is looked at again, a few times.
constexpr int kMostLooks = 5;

bool is_name_taken(const Error& error) {
  return error.os_code == ERROR_FILE_EXISTS || error.os_code == ERROR_ALREADY_EXISTS;
}

}  // namespace

Result<File> open_named_lock_file(const Path& lock) {
  for (int looks = 1;; ++looks) {
    QOB_TRY(const bool there, look_at_lock_file(lock));
    // Alone, and made only where nothing bears the name: a link that leads to nothing is refused, not followed.
    auto opened = open_handle(lock, DELETE | FILE_READ_ATTRIBUTES, there ? OPEN_EXISTING : CREATE_NEW,
                              FILE_FLAG_OPEN_REPARSE_POINT, 0);
    if (!opened) {
      const bool changed = there ? opened.error().os_code == ERROR_FILE_NOT_FOUND : is_name_taken(opened.error());
      if (changed && looks < kMostLooks) {
        continue;
      }
      if (!there && is_name_taken(opened.error())) {
        return fail(not_a_lock_file(lock, NotALockFile::Link));
      }
      return fail(doing("opening", lock)(opened.error()));
    }
    // The handle is what the checks and the deletion go by, never the name again: whatever takes the name meanwhile
    // is neither checked in its place nor deleted.
    QOB_CHECK(check_is_own_plain_file(*opened, lock));
    FILE_DISPOSITION_INFO deletion{.DeleteFile = TRUE};
    QOB_CHECK(checked(SetFileInformationByHandle(handle_of(*opened), FileDispositionInfo, &deletion, sizeof deletion))
                  .map_error(doing("marking for deletion", lock)));
    return opened;
  }
}

Result<File> open_lock_file_alone(const Path& lock, bool wait_for_holder) {
  // Access is denied for a moment while the lock file is deleted, but for good in a read-only folder.
  int denials = 0;
  const auto wait = [&](int, const Error& error) {
    const bool held = (wait_for_holder && error.os_code == ERROR_SHARING_VIOLATION) ||
                      error.os_code == ERROR_DELETE_PENDING ||
                      (error.os_code == ERROR_ACCESS_DENIED && ++denials < kMostLockDenials);
    return held ? RetryDelay(kLockPause) : std::nullopt;
  };
  return retry([&](int) { return open_named_lock_file(lock); }, wait);
}

}  // namespace qob::win32
