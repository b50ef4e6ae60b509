#include "host/processes/child_keeper_posix.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "host/calls_posix.hpp"
#include "host/processes/proc_facts_posix.hpp"
#include "host/processes/process_tree_posix.hpp"

namespace qob::posix {
namespace {

/// This end of the keeper's notes, or -1. Each note is a process id, negative once the child has ended, or 0 as this
/// process ends. A socket rather than a pipe: a note to a keeper that has died fails, where a pipe would raise SIGPIPE,
/// and a child before its program has every signal blocked, so the signal would kill it the moment it unblocks them.
int notes = -1;
pid_t keeper = 0;
std::atomic<bool> keeper_lost = false;

/// Whether the keeper took the note. A keeper that is slow to read misses it rather than holding up this process.
bool note(std::int32_t child, int flags = MSG_DONTWAIT) {
  if (notes == -1 || keeper_lost) {
    return false;
  }
  const auto sent = uninterrupted([&] { return ::send(notes, &child, sizeof child, flags | MSG_NOSIGNAL); });
  if (sent == -1 && errno != EAGAIN) {
    keeper_lost = true;
  }
  return sent == sizeof child;
}

/// Keeps its output from whatever waits for the end of this process's, and its signals from a terminal's keys: it
/// ends when this process does.
void stand_aside(int reader) {
  // First, since the reader may sit on a standard stream that this process found closed.
  ::dup2(reader, 3);
  const int nothing = ::open("/dev/null", O_RDWR);
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    ::dup2(nothing, stream);
  }
  ::close_range(4, ~0U, 0);
  for (const int number : kEndingSignals) {
    ::signal(number, SIG_IGN);
  }
}

[[noreturn]] void keep() {
  ProcessesToEnd children;
  std::int32_t child = 0;
  // Until this process ends, or the last other end closes because it has died.
  while (uninterrupted([&] { return ::recv(3, &child, sizeof child, 0); }) == sizeof child && child != 0) {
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
  // Each note arrives whole or not at all.
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == -1) {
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
  notes = ends[1];
}

bool child_keeper_runs() {
  if (notes == -1 || keeper_lost) {
    return false;
  }
  // A keeper that was killed is only a zombie until it is waited for.
  if (::waitpid(keeper, nullptr, WNOHANG) != 0) {
    keeper_lost = true;
  }
  return !keeper_lost;
}

bool hand_child_to_keeper() {
  const bool taken = note(::getpid());
  if (notes != -1) {
    ::close(notes);
  }
  return taken;
}

void note_child_ended(pid_t child) {
  note(-child);
}

void release_child_keeper() {
  static std::once_flag released;
  std::call_once(released, [] {
    if (note(0, 0)) {  // This note must arrive.
      uninterrupted([] { return ::waitpid(keeper, nullptr, 0); });
    }
  });
}

}  // namespace qob::posix
