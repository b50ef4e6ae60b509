#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "catalogue/platform.hpp"

// The list of the offline archives on the download server.
namespace qob {

struct OfflineArchiveEntry {
  std::string version;
  /// As `offline_platform_tag` gives it.
  std::string platform;
  /// As the server states it: check it before it becomes part of a path.
  std::string filename;
  /// In bytes; 0 when unknown.
  std::uint64_t size = 0;
  /// "success" for an archive that may be offered.
  std::string status;
};

/// The error is the JSON reader's own.
Result<std::vector<OfflineArchiveEntry>> parse_offline_archives(std::string_view text);

/// "windows-x64" or "linux-aarch64"; absent for a platform for which no archives are built.
std::optional<std::string> offline_platform_tag(std::string_view host_platform = get_host_platform());

}  // namespace qob
