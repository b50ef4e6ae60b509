#pragma once

#include <string_view>

namespace qob::cli {

/// Writes `text` and a line feed to standard output. A spinner or a bar on the screen moves below it.
void print_line(std::string_view text = "");

/// The same for standard error; `text` ends in its own line feed.
void print_errors(std::string_view text);

/// Leaves a styled line on the screen in place of a prompt or a bar.
void leave_on_screen(std::string_view line);

}  // namespace qob::cli
