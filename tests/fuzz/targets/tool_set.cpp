/*
 * Runs the tool set parser on arbitrary text and ignores its result.
 */
#include "registry/tool_set.hpp"

#include <tuple>

#include "fuzzing.hpp"

namespace qob::fuzz {

void try_input(std::string_view input) {
  std::ignore = parse_tool_set(input);
}

}  // namespace qob::fuzz
