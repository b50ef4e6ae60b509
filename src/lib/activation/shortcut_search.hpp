#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "host/host.hpp"
#include "host/path.hpp"

namespace qob {

/// The file name of the first shortcut on the user's desktop that starts the activation script `script`. An empty path
/// finds nothing, and so does a host other than Windows that has no desktop folder.
Result<std::optional<std::string>> find_desktop_shortcut(const Path& script);

/// The same in any folder. A shortcut that cannot be read is passed over with a warning.
Result<std::optional<std::string>> find_shortcut_in(const Path& folder, const Path& script, Host host);

}  // namespace qob
