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

/// Records the installed versions as finished, saves the settings if that is wanted, and prints the closing lines.
/// When a version was skipped, fails with its reason in place of those lines.
Result<void> complete_installation(const Settings& settings, const std::vector<SkippedVersion>& skipped);

}  // namespace qob::cli
