#pragma once

#include <string>

#include "base/result.hpp"

namespace qob {

/// Installs through Homebrew on macOS, elsewhere through the first of apt, dnf, pacman and zypper on PATH.
/// A name that begins with "python" stands for the distribution's Python 3 with venv and pip.
Result<void> install_with_package_manager(const std::string& name);

}  // namespace qob
