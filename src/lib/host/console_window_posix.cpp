/*
 * Satisfies the console calls with empty bodies and reports that nothing was attached.
 */
#include "host/console_window.hpp"

namespace qob {

void open_interactive_console() {}

bool attach_console_if_needed() {
  return false;
}

void release_console() {}

}  // namespace qob
