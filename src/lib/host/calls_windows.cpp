#include "host/calls_windows.hpp"

#include <bit>

#include "base/encodings.hpp"
#include "base/retry.hpp"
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
