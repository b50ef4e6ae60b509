#include <windows.h>

#include "host/processes/native_processes.hpp"

namespace qob {
namespace {

/// Windows calls this on a thread of its own.
BOOL WINAPI on_console_event(DWORD event) {
  if (native::accept_interrupt(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)) {
    native::run_interrupt_cleanups();
    // The default handler's ExitProcess may run the exit handlers, which would wait for this very thread.
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  }
  return TRUE;
}

}  // namespace

void native::release_child_watch() {
  // Each child's job ends it with this process, by itself.
}

void native::install_interrupt_handlers() {
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

}  // namespace qob
