#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace qob {

/// As semantic versions when both are, with build metadata as the last resort; otherwise byte by byte. Among mixed
/// names this is not transitive: scan with it, never sort.
std::strong_ordering compare_tool_versions(std::string_view left, std::string_view right);

/// Every name but the empty one is newer than none.
bool is_newer_tool_version(std::string_view name, const std::optional<std::string>& other);

}  // namespace qob
