/*
 * Checks that settings read from arbitrary bytes equal themselves after being serialized and read
 * again; refused input ends the check.
 */
#include "settings/binary_copy.hpp"

#include "fuzzing.hpp"

namespace qob::fuzz {

void try_input(std::string_view input) {
  if (const auto settings = deserialize_settings_binary(input)) {
    require(serialize_settings_binary(*settings).and_then(deserialize_settings_binary) == *settings,
            "settings survive being stored again");
  }
}

}  // namespace qob::fuzz
