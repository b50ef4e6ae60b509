#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob::cli {

/// A version that could not be installed, although the run went on to the others.
struct SkippedVersion {
  std::string name;
  Error reason;
};

/// Records the version as finished, with its scripts, as soon as it is installed: what the later versions of the run
/// do, fail or are stopped, leaves it so.
Result<void> record_installed_version(const Settings& settings, const std::string& version);

/// Saves the settings if that is wanted, and prints the closing lines. When a version was skipped, fails with its
/// reason in place of those lines.
Result<void> complete_installation(const Settings& settings, const std::vector<SkippedVersion>& skipped);

}  // namespace qob::cli
