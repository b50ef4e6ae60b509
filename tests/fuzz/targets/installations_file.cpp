/*
 * Loads arbitrary text as an installations file and checks that its entries survive a JSON round
 * trip.
 */
#include <tuple>

#include "base/json.hpp"
#include "fuzzing.hpp"
#include "registry/orvik_config.hpp"
#include "registry/stored_settings.hpp"

namespace qob::fuzz {

void try_input(std::string_view input) {
  const auto config = OrvikConfig::from_file(scratch_file("installations.json", input));
  if (!config) {
    return;
  }
  for (const auto& entry : config->orvik_installed) {
    // Only has to return: its answer is not compared.
    std::ignore = stored_version_of(entry);
    require(read_json_text<OrvikInstallation>(to_pretty_json(entry)) == entry, "an entry survives being written again");
  }
}

}  // namespace qob::fuzz
