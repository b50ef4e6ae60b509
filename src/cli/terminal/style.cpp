/*
 * Adds styles to text as escape sequences and strips them again for streams that should not get
 * them.
 */
#include "cli/terminal/style.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "host/environment.hpp"
#include "host/screen.hpp"

namespace qob::cli {

std::string styled(Style look, std::string_view text) {
  // The reset ends all styles, so text styled inside other styled text also ends the outer look.
  return text.empty() ? "" : fmt::format("\x1b[{}m{}{}", look, text, style::kReset);
}

std::string without_styles(std::string_view text) {
  std::string plain;
  while (const auto around = split_once(text, "\x1b[")) {
    plain += around->first;
    text = around->second.substr(around->second.find('m') + 1);
  }
  return plain += text;
}

bool can_draw_on(StandardStream stream) {
  // An unset TERM does not count as "dumb".
  return environment_variable("TERM") != "dumb" && enable_escape_sequences(stream);
}

std::string styles_for(StandardStream stream, std::string_view text) {
  // An empty NO_COLOR counts as unset.
  const bool coloured = environment_variable("NO_COLOR").value_or("").empty() && can_draw_on(stream);
  return coloured ? std::string(text) : without_styles(text);
}

}  // namespace qob::cli
