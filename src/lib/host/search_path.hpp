#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "host/host.hpp"
#include "host/path.hpp"

namespace qob {

/// What stands between the entries of PATH.
std::string_view path_separator(Host host = current_host());

/// Whether `directory` is an entry of `search_path`. Windows overlooks the case of ASCII letters and final separators.
bool lists_directory(std::string_view search_path, std::string_view directory, Host host = current_host());

/// Puts `directory` before all other entries of the process's PATH, and returns that.
std::string put_first_in_path(const Path& directory);

/// Appends to the process's PATH each of `directories` (one, or several joined as in PATH) that it lacks.
void add_paths_to_path(std::string_view directories);

/// Every program called `name` in the process's PATH, in its order. On Windows ".exe" may be left out.
std::vector<Path> find_programs(std::string_view name);

/// The file that a start of `program` means. A bare name is looked up in `search_path`, then among the programs of
/// Windows itself; never in the working directory.
Result<Path> locate_program(std::string_view program, std::string_view search_path);

}  // namespace qob
