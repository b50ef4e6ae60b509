/*
 * Gives the process a console window of its own or its parent's, and lets go of it again.
 * Attaching happens only when there is no usable standard output.
 */
#include <windows.h>

#include "host/console_window.hpp"

namespace qob {

void open_interactive_console() {
  if (!AllocConsole()) {
    return;
  }
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  // GetConsoleMode fails for input that is no console, so redirected input keeps its settings.
  if (DWORD mode = 0; GetConsoleMode(input, &mode)) {
    SetConsoleMode(input, mode | ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
  }
}

bool attach_console_if_needed() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output != nullptr && output != INVALID_HANDLE_VALUE) {
    return false;
  }
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
    AllocConsole();
  }
  return true;
}

void release_console() {
  FreeConsole();
}

}  // namespace qob
