#pragma once

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// Installs Git, then Python, from the unpacked archive into `tools_directory`, each only when the host lacks it.
///
/// The archive's builds are for Windows. On any other host what is missing is an error that names its package.
Result<void> install_prerequisites_from_archive(const Path& workspace, const Path& tools_directory);

}  // namespace qob
