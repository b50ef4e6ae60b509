#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "host/host.hpp"
#include "host/path.hpp"

namespace qob {

/// What stands between the entries of PATH.
std::string_view path_separator(Host host = current_host());

/// Appends to the process's PATH each of `directories` (one, or several joined as in PATH) that it lacks.
void add_paths_to_path(std::string_view directories);

/// Every program called `name` in the process's PATH, in its order. On Windows ".exe" may be left out.
std::vector<Path> find_programs(std::string_view name);

}  // namespace qob
