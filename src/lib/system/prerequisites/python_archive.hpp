#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "host/path.hpp"

// The standalone Python for Windows.
namespace qob {

/// The file name of the one build that qob installs.
std::string pinned_python_archive();

/// Downloads that build into `tools_directory`, checks its digest, and returns its place.
Result<Path> download_python(const Path& tools_directory);

/// Unpacks `archive`, by default the pinned one in `tools_directory`, and then deletes it. Returns the directory of
/// python.exe, which it puts on PATH.
Result<Path> extract_python_archive(const Path& tools_directory, const std::optional<Path>& archive);

}  // namespace qob
