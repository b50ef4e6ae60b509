#pragma once

#include <string>
#include <string_view>

#include "host/host.hpp"
#include "host/path.hpp"
#include "registry/orvik_config.hpp"
#include "settings/settings.hpp"

// Which scripts an installation has. The first of a name has its name's, which users, shortcuts and terminal profiles
// call; one at another place that takes the same name has scripts of its own (`own_scripts_name`), so that each
// activates its own checkout. What an entry records stays its own through repairs; a rename takes the scripts along
// only at the repair that follows, which gives it those of its new name, or its own ones of that name.
namespace qob {

/// The name of the scripts of the installation `name` at `checkout`, whose scripts go into `directory`, beside
/// `entries`: those that an entry at `checkout` records, while they are of this name and no entry elsewhere records
/// them; else the name's own, unless an entry elsewhere records them, or records none and has that name; else its own
/// ones, marked after the checkout, which stay the same for it whenever they are settled anew. Scripts whose
/// activation script lies in `directory` and activates another checkout, as those of another installations file do, or
/// that cannot be read as this checkout's, are another's as well.
std::string scripts_name_for(std::string_view name, const Path& checkout, const Path& directory,
                             const Installations& entries, Host host = current_host());

/// Settles in `settings.scripts_names` the scripts of each of its versions whose place has none settled yet, beside the
/// entries of its installations file. A pending entry of the run that its questions moved to another place follows it
/// there, under the file's lock, and records the scripts settled for it: it is no installation of its name elsewhere.
void settle_scripts_names(Settings& settings);

}  // namespace qob
