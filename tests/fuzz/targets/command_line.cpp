/*
 * Feeds arbitrary arguments to the parser and, for "install", on to the settings.
 */
#include <tuple>

#include "cli/grammar/install_args.hpp"
#include "cli/grammar/parser.hpp"
#include "fuzzing.hpp"
#include "settings/settings.hpp"

namespace qob::fuzz {

/// Each line is one argument.
void try_input(std::string_view input) {
  const auto parsed = cli::parse_command_line(split(input, "\n"));
  if (!parsed) {
    require(!parsed.error().text.empty(), "a refusal has a reason");
  } else if (parsed->command == "install") {
    // The settings may well be refused, so the result is dropped; only a crash counts as a fault.
    std::ignore = Settings::build(std::nullopt, cli::install_args_overrides(parsed->arguments));
  }
}

}  // namespace qob::fuzz
