/*
 * Checks that arguments read from arbitrary shell link bytes are UTF-8; a failed read passes too.
 */
#include "activation/shell_link.hpp"

#include "base/text.hpp"
#include "fuzzing.hpp"

namespace qob::fuzz {

void try_input(std::string_view input) {
  const auto arguments = read_shell_link_arguments(input).value_or(std::nullopt);
  require(is_valid_utf8(arguments.value_or("")), "the arguments are UTF-8");
}

}  // namespace qob::fuzz
