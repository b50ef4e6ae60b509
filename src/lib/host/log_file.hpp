#pragma once

#include <optional>
#include <string_view>

#include "base/log.hpp"
#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// The file of that name in the log folder; without such a folder, `fallback` in the working directory. Neither is made
/// in another user's home or folder, as the folder would not be: absent then.
std::optional<Path> default_log_file(std::string_view name, const Path& fallback);

/// From now on the records of `least` and above are appended to `file`. Its folder is not created, and neither is the
/// file in another user's home or folder, which is refused.
Result<void> log_to_file(log::Level least, const Path& file);

}  // namespace qob
