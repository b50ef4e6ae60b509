#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

enum class Checkout { Remove, Keep };

/// Removes the first installation with that id or name: its checkout, scripts, entry and desktop shortcut, but nothing
/// that another entry still uses. Tools and Python environments stay. Returns a message for the user.
Result<std::string> remove_single_orvik_version(std::string_view identifier, Checkout checkout,
                                                const std::optional<Path>& file);

}  // namespace qob
