#pragma once

#include <cstdint>
#include <string>

#include "base/result.hpp"
#include "gui/app.hpp"
#include "gui/commands/installation/offline/offline_archives.hpp"
#include "host/path.hpp"

namespace qob::gui {

/// Returns the archive's file in the cache folder. It is downloaded unless a file of the listed size is there.
Result<Path> obtain_offline_archive(App& app, const OfflineArchiveInfo& archive);

/// "700.5 MB", or from one GB on "1.50 GB".
std::string size_text(std::uint64_t bytes);

}  // namespace qob::gui
