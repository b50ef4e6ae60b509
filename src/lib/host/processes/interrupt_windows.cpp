#include <windows.h>

#include <thread>

#include "host/processes/native_processes.hpp"

namespace qob {
namespace {

void end_by_interrupt() {
  native::run_interrupt_cleanups();
  // The default handler's ExitProcess may run the exit handlers, which would wait for this very thread.
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
}

/// Windows calls this on a thread of its own.
BOOL WINAPI on_console_event(DWORD event) {
  if (native::accept_interrupt(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)) {
    end_by_interrupt();
  }
  return TRUE;
}

}  // namespace

void native::end_by_keyboard_interrupt() {
  std::thread(end_by_interrupt).detach();
}

bool native::ended_by_keyboard(std::uint32_t status) {
  return status == static_cast<std::uint32_t>(STATUS_CONTROL_C_EXIT);
}

void native::release_child_watch() {
  // Each child's job ends it with this process, by itself.
}

void native::install_interrupt_handlers() {
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

}  // namespace qob
