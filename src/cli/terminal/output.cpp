/*
 * Sends text through the live area, which clears the current frame before writing, so that output
 * and a redrawn bar do not mix.
 */
#include "cli/terminal/output.hpp"

#include "cli/terminal/live_area.hpp"
#include "cli/terminal/style.hpp"

namespace qob::cli {

void print_line(std::string_view text) {
  write_above_frame(StandardStream::Output, std::string(text) + '\n');
}

void print_errors(std::string_view text) {
  write_above_frame(StandardStream::Errors, text);
}

void leave_on_screen(std::string_view line) {
  print_errors(styles_for(StandardStream::Errors, line) + '\n');
}

}  // namespace qob::cli
