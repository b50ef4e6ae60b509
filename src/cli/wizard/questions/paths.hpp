#pragma once

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob::cli {

/// An answer is stored as an absolute path. A question that fails is logged, and `path` stays.
void ask_installation_path(Settings& settings);

/// The tool catalogue of `checkout`. Afterwards `tools_json_file` is set.
Result<Path> get_tools_json_path(Settings& settings, const Path& checkout);

}  // namespace qob::cli
