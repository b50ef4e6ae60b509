#pragma once

#include "activation/setup.hpp"
#include "base/result.hpp"
#include "catalogue/tool_downloads.hpp"
#include "settings/version_paths.hpp"

namespace qob {

/// What the installed tools of a version add to its environment, as plain texts.
struct ToolExports {
  Strings paths;
  Variables variables;
};

ToolExports get_tool_exports(const ToolsFile& catalogue, const ToolDownloadMap& downloads, const VersionPaths& paths);

/// `setup_activation_environment` for the version at `paths`. An error means that it has no activation script, and so
/// must not be recorded as finished.
Result<void> activate_version(const VersionPaths& paths, const ToolExports& exports, const ActivationOptions& options);

}  // namespace qob
