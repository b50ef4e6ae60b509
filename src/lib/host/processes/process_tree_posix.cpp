#include "host/processes/process_tree_posix.hpp"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "base/scope_exit.hpp"

namespace qob::posix {
namespace {

constexpr auto kTimeToEnd = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(20);

/// Adds those whose parent is among them, again and again.
void add_descendants(ProcessesToEnd& ending, const std::map<pid_t, ProcStat>& table) {
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [id, entry] : table) {
      const auto parent = ending.find(entry.parent);
      const auto parent_entry = table.find(entry.parent);
      if (!ending.contains(id) && parent != ending.end() && parent_entry != table.end() &&
          parent_entry->second.started == parent->second) {
        ending.emplace(id, entry.started);
        grew = true;
      }
    }
  }
}

std::vector<pid_t> still_running(const ProcessesToEnd& ending, const std::map<pid_t, ProcStat>& table) {
  std::vector<pid_t> running;
  for (const auto& [id, started] : ending) {
    if (const auto entry = table.find(id);
        entry != table.end() && entry->second.started == started && !entry->second.ended) {
      running.push_back(id);
    }
  }
  return running;
}

/// Otherwise a parent that ends first would leave a child that it has just started to the system, out of reach.
void stop(ProcessesToEnd& ending, bool with_descendants) {
  std::set<pid_t> asked;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const auto table = process_table();
    if (with_descendants) {
      add_descendants(ending, table);
    }
    bool all_stopped = true;
    for (const pid_t id : still_running(ending, table)) {
      if (asked.insert(id).second && !signal_process(id, ending.at(id), SIGSTOP)) {
        ending.erase(id);  // Nothing to wait for.
        continue;
      }
      all_stopped = all_stopped && table.at(id).stopped;
    }
    // A process that sleeps in the kernel stops only when it wakes; the ending goes on without it.
    if (all_stopped || std::chrono::steady_clock::now() - start > kTimeToEnd) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

bool signal_process(pid_t process, std::uint64_t started, int signal) {
  // Called directly: the C library's own declarations of these two lack C linkage in some versions.
  const auto handle = static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
  if (handle == -1) {
    // A kernel before 5.3 gives no handle on a process: the start is checked just before the signal, then.
    return errno == ENOSYS && start_of(process) == started && ::kill(process, signal) == 0;
  }
  const ScopeExit close_handle([&] { ::close(handle); });
  // The handle holds the process that had the id as it was opened: if that is the one found, the signal reaches it or
  // nothing.
  return start_of(process) == started && ::syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0) == 0;
}

void stop_processes(ProcessesToEnd& ending) {
  stop(ending, false);
}

void stop_process_trees(ProcessesToEnd& ending) {
  stop(ending, true);
}

void kill_processes(const ProcessesToEnd& ending) {
  ProcessesToEnd killed;
  for (const auto& [id, started] : ending) {
    if (signal_process(id, started, SIGKILL)) {
      killed.emplace(id, started);
    }
  }
  const auto start = std::chrono::steady_clock::now();
  // One that sleeps in the kernel ends only as it wakes, and cannot write anything before that.
  while (!killed.empty() && !still_running(killed, process_table()).empty() &&
         std::chrono::steady_clock::now() - start < kTimeToEnd) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void end_process_trees(ProcessesToEnd ending) {
  if (ending.empty()) {
    return;
  }
  // Each is known by its parent only until that ends, so the table is read again and again.
  stop_process_trees(ending);
  std::set<std::pair<pid_t, int>> sent;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const auto table = process_table();
    add_descendants(ending, table);
    const auto running = still_running(ending, table);
    const auto waited = std::chrono::steady_clock::now() - start;
    if (running.empty() || waited > 2 * kTimeToEnd) {
      return;
    }
    // Asked first, so that each may clean up after itself.
    const int signal = waited < kTimeToEnd ? SIGTERM : SIGKILL;
    for (const pid_t id : running) {
      if (!sent.emplace(id, signal).second) {
        continue;
      }
      if (signal_process(id, ending.at(id), signal)) {
        signal_process(id, ending.at(id), SIGCONT);  // What was stopped can only end once it runs again.
      } else {
        ending.erase(id);  // Nothing to wait for.
      }
    }
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace qob::posix
