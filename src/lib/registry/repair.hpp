#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"
#include "registry/orvik_config.hpp"
#include "settings/settings.hpp"

namespace qob {

/// Sets the status of the first entry with that id, name or path. That none matches is no error.
Result<void> update_installation_status(const Path& file, std::string_view identifier, InstallationStatus status);

/// The entries whose checkout `directory` names, however either spells it (`OrvikInstallation::lies_at`).
Installations entries_at(const Path& directory, const Installations& installations);

/// Marks the entries of `directory` as being repaired, and returns the settings of a run that installs it again without
/// questions and then completes them: the stored ones, or else the defaults. What goes wrong is only logged, but for a
/// name that the repair could not give the folders and scripts: it fails then, before anything is marked, and says to
/// rename the entry first. With `entry_id`, only that entry of `directory` is marked, and it gives the name and the
/// settings; the others there give way to it as it is completed.
///
/// For a recorded directory, `path` is spelled as in its entry, `version_name` is the entry's name, `orvik_versions`
/// holds the one version that made it, and both tool folders are absolute. `get_version_paths` then gives the directory
/// itself when it is a checkout, absent or empty; with anything else in it, a new framework directory below it.
Result<Settings> prepare_installation_fix(const Path& directory, const std::optional<Path>& file,
                                          const std::optional<std::string>& entry_id = std::nullopt);

}  // namespace qob
