/*
 * Checks that JSON which parses is still equal after being written compactly and reparsed.
 */
#include "base/json.hpp"
#include "fuzzing.hpp"

namespace qob::fuzz {

void try_input(std::string_view input) {
  if (const auto value = parse_json(input)) {
    require(parse_json(to_compact_json(*value)) == *value, "a value survives being written again");
  }
}

}  // namespace qob::fuzz
