#pragma once

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// Unpacks into an existing directory. On Windows, PowerShell gets a try at an archive that this program cannot unpack.
Result<void> extract_zip(const Path& archive, const Path& destination);

}  // namespace qob
