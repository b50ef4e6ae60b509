#pragma once

#include <vector>

#include "cli/grammar/definition.hpp"
#include "cli/grammar/matches.hpp"
#include "settings/overrides.hpp"

namespace qob::cli {

/// The options that `install`, `wizard`, `gui` and `fix` share. An id is the name of the setting that it overrides.
std::vector<Argument> install_options();

/// What was given for them. The value of "path" is absolute.
using InstallArgs = Matches;

/// One override for each option that is about the installation, given or not. Lists are cut at their commas.
std::vector<SettingsOverride> install_args_overrides(const InstallArgs& arguments);

}  // namespace qob::cli
