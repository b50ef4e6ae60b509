#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qob {

/// One event of a download or of a tool set-up. Each kind names the fields that it fills.
struct DownloadProgress {
  enum class Kind {
    Start,          ///< `text`: what is about to be downloaded.
    Progress,       ///< `downloaded` of `total` bytes.
    Downloaded,     ///< `text`: the file or its URL.
    Verified,       ///< `text`: what passed its SHA-256 check, or is `already_installed`.
    Extracted,      ///< `text`: the archive; `destination`.
    Indeterminate,  ///< `downloaded` bytes, of a size that the server did not announce.
    Complete,
    Error,  ///< `text`: why the work failed for good.
  };

  Kind kind = Kind::Start;
  std::string text;
  std::string destination;
  std::uint64_t downloaded = 0;
  std::uint64_t total = 0;
  bool already_installed = false;
};

using DownloadProgressHandler = std::function<void(const DownloadProgress&)>;

}  // namespace qob
