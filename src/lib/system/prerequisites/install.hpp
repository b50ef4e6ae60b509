#pragma once

#include <functional>
#include <string>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// Installs "git" and names that begin with "python", one after another, and stops at the first failure.
///
/// Windows gets them as archives below `tools_directory`, and on PATH. Any other host is left to its package manager.
Result<void> install_windows_prerequisites(const Strings& packages, const Path& tools_directory);

/// What the tools folder holds for every installation that uses it.
enum class SharedPrerequisite { Git, Python };

/// Where Git or Python is unpacked in `tools_directory`.
Path shared_prerequisite_place(SharedPrerequisite prerequisite, const Path& tools_directory);

/// Whether a run is unpacking it into `tools_directory`, or one that ended left it unpacked only in part.
bool is_half_unpacked(SharedPrerequisite prerequisite, const Path& tools_directory);

/// Unpacks Git or Python into `tools_directory` from the archive that `fetch` puts there and names, and puts it on
/// PATH, unless it is whole there already: then it goes onto PATH as it is. One run at a time does this; another
/// waits for it, says so once under `name`, and then finds what the first left. The wait ends with the work of the
/// calling thread.
Result<void> install_into_tools_folder(SharedPrerequisite prerequisite, const std::string& name,
                                       const Path& tools_directory, const std::function<Result<Path>()>& fetch);

}  // namespace qob
