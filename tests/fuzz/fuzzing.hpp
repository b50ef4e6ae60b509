#pragma once

#include <string_view>

#include "host/path.hpp"

namespace qob::fuzz {

/// Each target defines this. It reports a fault by ending the process.
void try_input(std::string_view input);

/// Aborts unless the promise holds.
void require(bool holds, std::string_view promise);

/// Writes a file into a folder that lasts as long as the process.
Path scratch_file(std::string_view name, std::string_view content);

}  // namespace qob::fuzz
