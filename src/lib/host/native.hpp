#pragma once

#include <string>
#include <vector>

#include "host/environment.hpp"
#include "host/files.hpp"

// What the portable files of this folder need from each host's own, and the other way round. Not for other folders.
namespace qob::native {

/// The environment that the process was started with.
Variables initial_environment();

/// In the system's order, without "." and "..".
Result<std::vector<DirectoryEntry>> directory_entries(const Path& directory);
/// Whether `path` is a file that this user may start.
bool is_program(const Path& path);

/// Where a program is looked for when PATH does not have it.
std::vector<Path> system_program_directories();

}  // namespace qob::native
