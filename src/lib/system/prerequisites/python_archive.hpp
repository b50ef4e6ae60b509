#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "host/path.hpp"

// The standalone Python for Windows. Both operations return the directory of python.exe, which they put on PATH.
namespace qob {

/// The file name of the one build that qob installs.
std::string pinned_python_archive();

/// Downloads that build, checks its digest and unpacks it.
Result<Path> install_python(const Path& tools_directory);

/// Unpacks `archive`, by default the pinned one in `tools_directory`, and then deletes it.
Result<Path> extract_python_archive(const Path& tools_directory, const std::optional<Path>& archive);

}  // namespace qob
