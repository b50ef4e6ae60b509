#pragma once

#include "base/result.hpp"
#include "host/path.hpp"

// The programs of the user's desktop that qob starts and then leaves alone.
namespace qob::gui {

/// Explorer selects `path`. Elsewhere the file manager opens it, or its folder when it is no directory.
Result<void> open_file_manager(const Path& path);

/// Opens a terminal window with an interactive shell that has run `script`.
Result<void> open_terminal(const Path& script);

}  // namespace qob::gui
