#pragma once

#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"
#include "registry/installation.hpp"
#include "settings/settings.hpp"

namespace qob {

/// Sets the status of the first entry with that id, name or path. That none matches is no error.
Result<void> update_installation_status(const Path& file, std::string_view identifier, InstallationStatus status);

/// Marks the entries of `directory` as being repaired, and returns the settings of a run that installs it again without
/// questions and then completes them: the stored ones, or else the defaults. What goes wrong is only logged, but for a
/// name that the repair could not give the folders and scripts: it fails then, before anything is marked, and says to
/// rename the entry first.
///
/// For a recorded directory, `path` is spelled as in its entry, `version_name` is the entry's name, `orvik_versions`
/// holds the one version that made it, and both tool folders are absolute. `get_version_paths` then gives the directory
/// itself when it is a checkout, absent or empty; with anything else in it, a new framework directory below it.
Result<Settings> prepare_installation_fix(const Path& directory, const std::optional<Path>& file);

}  // namespace qob
