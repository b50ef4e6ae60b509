#pragma once

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// Copies `file` beside itself under the first free one of "NAME.bak", "NAME.1.bak", "NAME.2.bak" and so on, and
/// returns that name. A name is taken by creating it, so that no backup, not even one that another process makes at
/// the same moment, is ever written over.
Result<Path> back_up_file(const Path& file);

}  // namespace qob
