#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "host/path.hpp"
#include "registry/reports.hpp"

// What an installation has, judged by the catalogues in its own checkout. Nothing is fetched, run or written.
namespace qob {

/// A tool version is installed when a directory of its name exists. Tools marked "never" are left out.
Result<InstallationToolsReport> list_installation_tools(const std::optional<std::string>& identifier,
                                                        bool outdated_only, const std::optional<Path>& file);

/// An optional feature is installed when the installation's stored settings choose it.
Result<InstallationFeaturesReport> list_installation_features(const std::optional<std::string>& identifier,
                                                              const std::optional<Path>& file);

}  // namespace qob
