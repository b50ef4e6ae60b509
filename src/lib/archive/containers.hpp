#pragma once

#include <string_view>

#include "host/path.hpp"

namespace qob {

/// Lifts what an archive wrapped in `levels` single directories up into `directory`, and makes ninja executable.
/// A tree of another shape is worth a warning and stays as it was.
void strip_tool_container_dirs(std::string_view tool_name, unsigned levels, const Path& directory);

}  // namespace qob
