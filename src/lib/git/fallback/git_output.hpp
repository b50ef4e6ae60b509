#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the lines on git's standard error say.
namespace qob {

/// The percentage in the line's first parentheses, or else the one after "Receiving objects: ".
std::optional<std::uint64_t> parse_git_progress(std::string_view line);

/// The submodule that a "Submodule path '…'" or "Cloning into '…'" line is about.
std::optional<std::string> submodule_name_from_git_line(std::string_view line);

}  // namespace qob
