/*
 * Checks that a failed load leaves settings at their defaults, and that a successful one survives
 * saving and reloading.
 */
#include "fuzzing.hpp"
#include "settings/settings.hpp"

namespace qob::fuzz {

void try_input(std::string_view input) {
  Settings settings;
  if (!settings.load_from_toml(input)) {
    require(settings == Settings(), "a file that does not load changes nothing");
    return;
  }
  Settings again;
  require(again.load_from_toml(settings.to_toml().value()) && again == settings, "settings survive being saved again");
}

}  // namespace qob::fuzz
