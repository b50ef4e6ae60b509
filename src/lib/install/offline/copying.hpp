#pragma once

#include <functional>
#include <stop_token>

#include "base/result.hpp"
#include "host/path.hpp"
#include "settings/settings.hpp"

// Takes the framework and its components out of an unpacked offline archive.
namespace qob {

/// Copies each of `orvik_versions` to its `version_installation_path`, so `path` and `version_name` must be final.
/// Copies nothing when `path` already is a checkout. A version that fails is logged and does not stop the others.
/// A checkout is never left half copied: it is copied beside its place and moved there whole, and `putting_in_place`
/// is called with the version's name just before it moves.
Result<void> copy_orvik_versions_from_archive(
    const Path& workspace, const Settings& settings,
    const std::function<void(const std::string& name)>& putting_in_place = nullptr);

/// Copies the tool archives into `download_directory`, each while no other run works on the same archive there, and
/// says once for each that it waits, until `stop`. Overwrites existing files.
Result<void> copy_tool_archives_from_archive(const Path& workspace, const Path& download_directory,
                                             const std::stop_token& stop);

/// Overwrites existing files, and stops at the first of the two trees that fails.
Result<void> copy_components_from_archive(const Path& workspace, const Path& components_destination,
                                          const Path& required_components_destination);

}  // namespace qob
