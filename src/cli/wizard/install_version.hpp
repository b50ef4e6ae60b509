#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob::cli {

struct VersionToInstall {
  std::string name;
  VersionPaths paths;
  /// The unpacked offline archive, in a run that has one.
  std::optional<Path> workspace;
  /// Called as the installation puts the checkout at the version's place, or begins to change one that was there.
  std::function<void()> begins_at_place;
};

/// Makes `version` the one being worked on: its framework directory becomes `orvik_path` and joins the process's PATH.
Result<VersionPaths> enter_version(Settings& settings, const std::string& version);

/// Gives the version its checkout, tools, Python environment and scripts. What was chosen for it stays in `settings`.
Result<void> install_version(Settings& settings, const VersionToInstall& version);

}  // namespace qob::cli
