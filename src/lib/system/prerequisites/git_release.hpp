#pragma once

#include "base/result.hpp"
#include "system/prerequisites/checked_download.hpp"

namespace qob {

/// The current Git for Windows archive for this machine: from Vantrel's manifest, or else from GitHub's latest release.
Result<ArchiveSource> find_git_release();

}  // namespace qob
