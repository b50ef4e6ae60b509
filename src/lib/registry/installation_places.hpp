#pragma once

#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "host/host.hpp"
#include "host/path.hpp"
#include "host/place_comparison.hpp"
#include "registry/orvik_config.hpp"

// What one installation has on disk is its own: a checkout that lies in no other's and holds none, and scripts whose
// file names no entry of another name has. Equal names stay allowed: the later at another place has scripts of its own
// (`registry/own_scripts.hpp`).
namespace qob {

/// The installations beside which a new one is made: those made before it in the same run, as their entries will be,
/// and the installed ones that it neither is nor replaces.
struct InstallationsBeside {
  Installations of_the_run;
  Installations installed;
};

/// Fails when `checkout` would lie inside the checkout of one of `beside`, or hold one, and says which. Both are taken
/// as they would lie on disk (`as_on_disk`), and on Windows without case. The same checkout is no fault of this kind.
Result<void> check_checkout_lies_apart(const Path& checkout, const InstallationsBeside& beside,
                                       Host host = current_host());

/// Fails when the scripts of `name` would have the file names of those of an entry of another name, and says which. On
/// Windows, names that differ only in case are one file. The scripts that a renamed entry still records are not its
/// name's: another installation may take that name, and the repair after the rename leaves them to it.
Result<void> check_scripts_lie_apart(std::string_view name, const InstallationsBeside& beside,
                                     Host host = current_host());

/// The first of `installations` whose checkout lies below `checkout`, which deleting `checkout` would take along.
std::optional<OrvikInstallation> installation_inside(const Path& checkout, const Installations& installations,
                                                     Host host = current_host());

/// Both checks, for a new installation `name` at `checkout`.
Result<void> check_installation_lies_apart(std::string_view name, const Path& checkout,
                                           const InstallationsBeside& beside, Host host = current_host());

/// Fails where the home folder belongs to another user, as under sudo with the user's HOME, and says whose it is and
/// how to run instead: what a command wrote there, the installations file, checkouts, environments, scripts and
/// settings, would be this process's user's, and the owner could change or remove none of it. So it does for root where
/// a base folder or the default tools folder lies in a folder of another user's, and names the variable that leads
/// there. Checked before anything is written, by every command that writes; those that only read run there.
Result<void> check_home_is_this_users();

}  // namespace qob
