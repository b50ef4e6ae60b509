/*
 * Checks that a command read from a desktop entry survives rendering and reading, with the raw
 * input serving as both name and folder.
 */
#include "activation/desktop_entry.hpp"

#include "fuzzing.hpp"

namespace qob::fuzz {

void try_input(std::string_view input) {
  const auto command = read_desktop_entry_command(input);
  if (command && !command->empty()) {
    require(read_desktop_entry_command(render_desktop_entry(input, *command, input)) == *command,
            "a command survives being written again, whatever the name and the folder");
  }
}

}  // namespace qob::fuzz
