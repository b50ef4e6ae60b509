#pragma once

#include <string_view>

#include "base/log.hpp"
#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// The file of that name in the log folder; without such a folder, in the working directory.
Path default_log_file(std::string_view name);

/// From now on the records of `least` and above are appended to `file`. Its folder is not created.
Result<void> log_to_file(log::Level least, const Path& file);

}  // namespace qob
