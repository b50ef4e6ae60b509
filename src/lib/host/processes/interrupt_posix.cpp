#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "host/calls_posix.hpp"
#include "host/processes/child_keeper_posix.hpp"
#include "host/processes/native_processes.hpp"
#include "host/processes/sweep/run_records_posix.hpp"

namespace qob {
namespace {

sem_t signal_arrived;
std::atomic<int> arrived_signal = 0;

void on_signal(int number) {
  if (native::accept_interrupt(number == SIGINT || number == SIGQUIT)) {
    arrived_signal = number;
    ::sem_post(&signal_arrived);
  }
}

/// Clean-ups lock and allocate, which a signal handler may not, so a thread runs them.
void end_on_signal() {
  posix::uninterrupted([] { return ::sem_wait(&signal_arrived); });
  if (!posix::is_ignored(SIGINT)) {
    ::signal(SIGINT, SIG_DFL);  // A second Ctrl-C does not wait for a slow clean-up.
  }
  native::run_interrupt_cleanups();
  native::release_child_watch();
  ::signal(arrived_signal, SIG_DFL);
  ::raise(arrived_signal);
  // The first process of a container survives its own signal.
  std::_Exit(posix::kSignalExitBase + arrived_signal);
}

}  // namespace

void native::end_by_keyboard_interrupt() {
  arrived_signal = SIGINT;
  ::sem_post(&signal_arrived);
}

bool native::ended_by_keyboard(std::uint32_t status) {
  return status == posix::kSignalExitBase + SIGINT;
}

void native::release_child_watch() {
  posix::release_child_keeper();
  posix::record_that_this_run_ends();
}

void native::install_interrupt_handlers() {
  posix::start_child_keeper();  // While this process has no other thread.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGCHLD, SIG_DFL);  // While it is ignored, the exit codes of children are thrown away.

  ::sem_init(&signal_arrived, 0, 0);
  std::thread(end_on_signal).detach();

  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  for (const int number : posix::kEndingSignals) {
    if (!posix::is_ignored(number)) {
      ::sigaction(number, &action, nullptr);
    }
  }
}

}  // namespace qob
