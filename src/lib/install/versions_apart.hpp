#pragma once

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob {

/// Fails when two of `orvik_versions` would get one framework directory: under one name, or in a checkout that is used
/// as it is. The second would pass for installed. Fails too for a name that `check_new_version_name` refuses beside
/// the others of the run and those of the installed versions other than the ones that the run repairs, and one whose
/// checkout or scripts `check_installation_lies_apart` finds to be another's.
Result<void> check_versions_lie_apart(const Settings& settings, Host host = current_host());

}  // namespace qob
