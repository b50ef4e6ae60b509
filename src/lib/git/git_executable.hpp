#pragma once

#include <string>

#include "base/result.hpp"

namespace qob {

/// A git program that really runs: the path of the first in PATH, or else a bare name that the system resolves.
Result<std::string> find_git_executable();

}  // namespace qob
