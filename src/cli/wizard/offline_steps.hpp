#pragma once

#include "base/result.hpp"
#include "settings/settings.hpp"

// What a run does besides when it installs from an offline archive, which is unpacked in `workspace`.
namespace qob::cli {

/// Unpacks the archive, takes over its versions, and installs the Git and Python that the host lacks.
Result<void> open_offline_archive(Settings& settings, const Path& workspace, const Path& tools_directory);

/// The error has been logged.
Result<void> merge_offline_requirements(const VersionPaths& paths);

Result<void> copy_offline_tool_archives(const Path& workspace, const VersionPaths& paths);

/// A failure is only a warning.
void copy_offline_components(const Path& workspace, const VersionPaths& paths);

}  // namespace qob::cli
