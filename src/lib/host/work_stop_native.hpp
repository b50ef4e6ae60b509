#pragma once

#include <cstdint>
#include <set>

// How each host ends a program with all that it started. Not for other folders.
namespace qob {

/// Returns once they are gone, or after a while.
void end_program_trees(const std::set<std::uint32_t>& ids);

}  // namespace qob
