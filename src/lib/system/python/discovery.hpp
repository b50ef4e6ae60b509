#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "system/python/sanity_check.hpp"

namespace qob {

/// The first Python 3 on PATH whose version is supported.
Result<std::string> find_python();

/// The same, or else the bare name, so that the step which tries it tells what is wrong.
std::string find_python_or_default();

/// The first program of that name on PATH that is no Microsoft Store placeholder.
std::optional<std::string> list_python_candidates(std::string_view name);

/// Whether `interpreter` is some Python 3 that runs.
bool probe_python_candidate(const std::string& interpreter);

SanityCheckResult check_python_version_supported(const std::string& interpreter);

/// "3.12" for Python 3.12.4.
Result<std::string> get_python_version(const std::string& interpreter);

}  // namespace qob
