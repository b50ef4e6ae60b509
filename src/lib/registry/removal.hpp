#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"
#include "registry/orvik_config.hpp"

namespace qob {

enum class Checkout { Remove, Keep };

/// Removes the first installation with that id or name: its checkout, scripts, entry and desktop shortcut, but nothing
/// that another entry still uses. Tools and Python environments stay. Returns a message for the user.
///
/// The entry goes last and is `broken` while the checkout goes. A checkout that cannot be deleted is put back as far as
/// it is left, and the entry stays `broken` unless nothing of the checkout was deleted.
Result<std::string> remove_single_orvik_version(std::string_view identifier, Checkout checkout,
                                                const std::optional<Path>& file);

/// The installations in an order in which each can be removed: a checkout that lies inside another's, as older
/// releases allowed, goes before the one that holds it, which refuses to go first.
Installations in_order_of_removal(Installations installations);

}  // namespace qob
