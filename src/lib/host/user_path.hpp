#pragma once

#include <string>

#include "base/result.hpp"
#include "host/path.hpp"

// Makes programs findable by name: for this process and its children, and on Windows for the user's later shells too.
namespace qob {

/// Puts `directory` first in the process's PATH unless it is there, then persists it. Returns the process's PATH,
/// which keeps the change even when persisting fails.
Result<std::string> add_to_path(const Path& directory);

/// Puts "cmd" and "bin" of `git_root` first. A failure to persist them is only logged.
void add_git_to_path(const Path& git_root);
/// The same for `python_directory` and, when it has one, its "Scripts".
void add_python_to_path(const Path& python_directory);

/// Puts `directory` first in the PATH that Windows keeps for the user, unless it is there. Does nothing elsewhere.
Result<void> update_user_path_registry(const Path& directory);
/// The PowerShell text that does so.
std::string user_path_script(const Path& directory);

/// The directory below `tools_directory` that holds git.exe, or python.exe.
Result<Path> find_git_in_tools_dir(const Path& tools_directory);
Result<Path> find_python_in_tools_dir(const Path& tools_directory);

}  // namespace qob
