#include "host/processes/child_keeper_posix.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>

#include "host/calls_posix.hpp"
#include "host/processes/process_tree_posix.hpp"

namespace qob::posix {
namespace {

/// The write end of the keeper's notes, or -1. Each note is a process id, negative once the child has ended, or 0 as
/// this process ends.
int notes = -1;
pid_t keeper = 0;

void note(std::int32_t child) {
  if (notes != -1) {
    // A pipe takes a note this small whole or not at all; a keeper that has stopped reading misses it rather than
    // holding up this process.
    (void)uninterrupted([&] { return ::write(notes, &child, sizeof child); });
  }
}

/// Keeps its output from whatever waits for the end of this process's, and its signals from a terminal's keys: it
/// ends when this process does.
void stand_aside(int reader) {
  const int nothing = ::open("/dev/null", O_RDWR);
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    ::dup2(nothing, stream);
  }
  ::dup2(reader, 3);
  ::close_range(4, ~0U, 0);
  for (const int number : kEndingSignals) {
    ::signal(number, SIG_IGN);
  }
}

[[noreturn]] void keep() {
  ProcessesToEnd children;
  std::int32_t child = 0;
  // Until this process ends, or the last write end closes because it has died.
  while (uninterrupted([&] { return ::read(3, &child, sizeof child); }) == sizeof child && child != 0) {
    if (child < 0) {
      children.erase(-child);
    } else if (const auto started = start_of(child)) {
      children.emplace(child, *started);
    }
  }
  end_process_trees(std::move(children));
  ::_exit(0);
}

}  // namespace

void start_child_keeper() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) == -1) {
    return;
  }
  keeper = ::fork();
  if (keeper == 0) {
    stand_aside(ends[0]);
    keep();
  }
  ::close(ends[0]);
  if (keeper == -1) {
    ::close(ends[1]);
    return;
  }
  ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
  notes = ends[1];
}

bool child_keeper_runs() {
  return notes != -1;
}

void note_child_started(pid_t child) {
  note(child);
}

void note_child_ended(pid_t child) {
  note(-child);
}

void release_child_keeper() {
  static std::once_flag released;
  std::call_once(released, [] {
    if (notes != -1) {
      ::fcntl(notes, F_SETFL, 0);  // This note must arrive.
      note(0);
      uninterrupted([] { return ::waitpid(keeper, nullptr, 0); });
    }
  });
}

}  // namespace qob::posix
