#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/text.hpp"

namespace qob::cli {

/// The candidate that `typed` most likely stands for: one that it misspells slightly, or one that it begins.
std::optional<std::string> near_match(std::string_view typed, const Strings& candidates);

}  // namespace qob::cli
