#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace qob::gui {

/// An offline archive that the download server offers.
struct OfflineArchiveInfo {
  std::string version;
  std::string platform;
  /// Always one plain path component.
  std::string filename;
  /// In bytes; 0 when unknown.
  std::uint64_t size = 0;
  std::string url;
};

void to_json(nlohmann::ordered_json& json, const OfflineArchiveInfo& archive);

/// Those for this host, the newest version first.
Result<std::vector<OfflineArchiveInfo>> get_offline_archives();

/// That nothing is at `path` is no error.
Result<void> delete_offline_archive(const std::string& path);

}  // namespace qob::gui
