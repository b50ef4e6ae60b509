#pragma once

#include <optional>
#include <string>
#include <vector>

#include "system/python/sanity_check.hpp"

namespace qob {

/// Whether an interpreter, by default the one on PATH, can carry the framework's environment. The list ends after
/// `Version` when that fails. No check needs the network.
std::vector<SanityCheckResult> run_python_sanity_checks(const std::optional<std::string>& interpreter = std::nullopt);

}  // namespace qob
