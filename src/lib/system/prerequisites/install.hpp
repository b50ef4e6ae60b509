#pragma once

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// Installs "git" and names that begin with "python", one after another, and stops at the first failure.
///
/// Windows gets them as archives below `tools_directory`, and on PATH. Any other host is left to its package manager.
Result<void> install_windows_prerequisites(const Strings& packages, const Path& tools_directory);

}  // namespace qob
