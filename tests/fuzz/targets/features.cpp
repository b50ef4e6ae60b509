/*
 * Fuzzes the metadata parser, and the choice of required features on whatever parses.
 */
#include "catalogue/features.hpp"

#include <tuple>

#include "fuzzing.hpp"

namespace qob::fuzz {

void try_input(std::string_view input) {
  std::ignore = parse_requirements_metadata(input).map(required_features);
}

}  // namespace qob::fuzz
