#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"
#include "net/download_progress.hpp"

namespace qob {

struct DownloadRequest {
  std::string url;
  /// Must exist.
  Path directory;
  /// Absent for `download_file_name(url)`.
  std::optional<std::string> file_name;
  /// The size that a list states, or a bound that fits the file; absent for `kMaxFileSize`. Beyond it the download
  /// fails at once, without a further attempt.
  std::optional<std::uint64_t> max_size;
  /// The waits between them are 2 s, 4 s and so on. 0 counts as 1.
  int attempts = 3;
  /// May be empty. Called on the caller's thread: `Progress` or `Indeterminate` after every chunk, then `Complete`, or
  /// `Error` after the last attempt.
  DownloadProgressHandler on_progress;
  /// Whole lines: "User-Agent: qob".
  Strings headers;
  /// Makes the download fail at its next chunk, without a further attempt.
  std::stop_token stop;
};

struct DownloadedFile {
  Path path;
  /// Of the bytes that were written, in lower case, so that nobody has to read them again.
  std::string sha256;
};

/// For `max_size`: a list gives 0 for a size that it does not know, since no archive is empty.
std::optional<std::uint64_t> stated_size(std::uint64_t listed);

/// The last component of `url`, its query included; "file" when there is none.
std::string download_file_name(std::string_view url);

/// Streams the body into the file, and returns the error of the last attempt when all fail. An older file is touched
/// only after a successful status. A partial one is left in place for the next attempt, except when it grew beyond its
/// size or filled the disk, which no attempt mends. A name that is not one plain path component fails without a
/// request.
Result<DownloadedFile> download_file(const DownloadRequest& request);

}  // namespace qob
