#pragma once

#include "host/environment.hpp"
#include "host/path.hpp"

namespace qob {

/// The variables that every installation has. A tool folder that is missing or unreadable is worth a warning.
Variables build_environment_variables(const Path& tools_path, const Path& orvik_path);

/// Appends each of `additions`; one whose exact name is there already gives that entry its value instead.
void merge_variables(Variables& variables, const Variables& additions);

}  // namespace qob
