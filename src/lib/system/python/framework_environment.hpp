#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "settings/version_paths.hpp"

namespace qob {

struct PythonEnvironmentRequest {
  std::string version;
  /// Holds the constraints file, and on Windows perhaps the standalone Python.
  Path tools_directory;
  Strings features;
  /// An unpacked offline archive. With it nothing is downloaded.
  std::optional<Path> offline_archive_directory;
  std::optional<std::string> pypi_mirror;
};

/// Gives a checkout its virtual environment, with the requirements of the core and of the features. One that is there
/// is reused; when that fails or it was left unfinished, it is deleted and made anew.
Result<void> install_python_environment(const VersionPaths& paths, const PythonEnvironmentRequest& request);

}  // namespace qob
