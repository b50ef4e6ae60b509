/*
 * Waits for children that are already running, ends them and collects their exit codes, with the
 * process id itself as the handle. An id stays the child's own until `finish_process` collects it,
 * so whatever relies on the id must come before that.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "host/calls_posix.hpp"
#include "host/native.hpp"
#include "host/processes/child_keeper_posix.hpp"
#include "host/processes/native_processes.hpp"
#include "host/processes/proc_facts_posix.hpp"
#include "host/processes/process_tree_posix.hpp"

namespace qob {

using namespace posix;

Result<native::Pipe> native::create_pipe() {
  int ends[2];
  // Closed on exec, or a child started meanwhile would keep the write end open and the reader
  // would not see the end.
  QOB_CHECK(checked(::pipe2(ends, O_CLOEXEC)));
  return Pipe{.reader = File(ends[0]), .writer = File(ends[1])};
}

std::uint32_t native::process_id(std::intptr_t process) {
  return static_cast<std::uint32_t>(process);
}

Result<std::uint32_t> native::finish_process(std::intptr_t process) {
  int status = 0;
  QOB_CHECK(checked(uninterrupted([&] { return ::waitpid(static_cast<pid_t>(process), &status, 0); })));
  note_child_ended(static_cast<pid_t>(process));
  return WIFSIGNALED(status) ? kSignalExitBase + WTERMSIG(status) : WEXITSTATUS(status);
}

void native::await_exit(std::intptr_t process) {
  siginfo_t info{};
  // `WNOWAIT` leaves the child uncollected, so that `wait` can take it off the live children
  // before its id is free for another process.
  uninterrupted([&] { return ::waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOWAIT); });
}

void native::end_processes(const std::vector<std::intptr_t>& processes) {
  ProcessesToEnd ending;
  for (const auto process : processes) {
    // A child that has already ended has no start time here and is left out.
    if (const auto started = start_of(static_cast<pid_t>(process))) {
      ending.emplace(static_cast<pid_t>(process), *started);
    }
  }
  end_process_trees(std::move(ending));
}

void native::abandon_process(std::intptr_t process) {
  // A child that nobody waits for stays in the process table.
  std::thread([process] { (void)finish_process(process); }).detach();
}

std::vector<Path> native::system_program_directories() {
  return {};
}

std::uint32_t current_process_id() {
  return static_cast<std::uint32_t>(::getpid());
}

Strings program_arguments(int argc, char** argv) {
  // With `argc` 0 the range is empty instead of starting past its end.
  return Strings(argv + std::min(argc, 1), argv + argc);
}

}  // namespace qob
