#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"
#include "registry/installation_claim.hpp"
#include "registry/orvik_config.hpp"

namespace qob {

/// `Keep` drops the entry of an installation that never finished, and leaves its folder: one that another run has
/// finished meanwhile stays whole, entry and all.
enum class Checkout { Remove, Keep };

/// Removes the installation with that id, or else the only one with that name: its checkout, scripts, entry and
/// desktop shortcut, but nothing that another entry still uses. Tools and Python environments stay. Returns a message
/// for the user. A name that several share is refused with the id and path of each, as a removal cannot be undone.
///
/// An installation that another run is installing, repairing, renaming or removing is removed once that run has ended,
/// as the file then has it, or refused at once, as `when` says.
///
/// The entry goes last and is `broken` while the checkout goes. A checkout that cannot be deleted is put back as far as
/// it is left, and the entry stays `broken` unless nothing of the checkout was deleted.
Result<std::string> remove_single_orvik_version(std::string_view identifier, Checkout checkout,
                                                const std::optional<Path>& file, WhenClaimed when = WhenClaimed::Wait);

/// The installations that `identifier` names for a removal: the one with that id, or else all with that name.
Installations installations_to_remove(const Installations& installations, std::string_view identifier);

/// Each of `installations` in the words of `key`, which may show its id, name and path, as a refusal lists those that
/// a name or a folder gives.
std::string listed(const Installations& installations, std::string_view key);

/// The installations in an order in which each can be removed: a checkout that lies inside another's, as older
/// releases allowed, goes before the one that holds it, which refuses to go first.
Installations in_order_of_removal(Installations installations);

}  // namespace qob
