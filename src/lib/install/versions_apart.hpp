#pragma once

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob {

/// Fails when two of `orvik_versions` would get one framework directory: under one name, or in a checkout that is used
/// as it is. The second would pass for installed. Fails too for a name that only its case tells from that of an
/// installed version other than those that the run repairs, or from that of another version of the run, when the host
/// does not tell them apart.
Result<void> check_versions_lie_apart(const Settings& settings, Host host = current_host());

}  // namespace qob
