#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

struct PipOptions {
  std::optional<Path> constraints;
  /// When set, the packages come from there alone, without the network.
  std::optional<Path> wheel_directory;
  /// An index to ask besides Vantrel's own.
  std::optional<std::string> mirror;
  bool upgrade = false;
};

/// Creates the environment or updates one that is there, then installs the files in order, up to the first failure.
Result<void> create_python_venv(const Path& venv, const std::string& interpreter,
                                const std::vector<Path>& requirement_files, const PipOptions& options);

/// The first half of `create_python_venv`: the environment, marked unfinished, without the requirements.
Result<void> make_python_venv(const Path& venv, const std::string& interpreter);

/// The second half: the files in order, up to the first failure, and then the mark goes.
Result<void> install_venv_requirements(const Path& venv, const std::vector<Path>& requirement_files,
                                       const PipOptions& options);

/// Whether the last `create_python_venv` there failed or was killed. Nothing in such an environment can be trusted.
bool is_unfinished_venv(const Path& venv);

/// The error is what pip wrote to standard error.
Result<void> pip_install_requirements(const Path& venv, const Path& requirement_file, const PipOptions& options);

/// A failure is only a warning.
void remove_python_venv(const Path& venv);

/// The wheels of an unpacked offline archive for a Python version such as "3.12".
std::optional<Path> find_wheels_directory(const Path& archive_directory, const std::string& python_version);

}  // namespace qob
