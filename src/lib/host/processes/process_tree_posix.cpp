#include "host/processes/process_tree_posix.hpp"

#include <signal.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/files.hpp"

namespace qob::posix {
namespace {

constexpr auto kTimeToEnd = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(20);

/// A process as /proc shows it.
struct ProcStat {
  std::string name;
  pid_t parent = 0;
  /// Ticks after boot: with the id, it tells the process apart from a later one with the same id.
  std::uint64_t started = 0;
  bool ended = false;
  bool stopped = false;
};

std::optional<ProcStat> read_proc_stat(const std::string& id) {
  const auto text = read_file(Path("/proc") / id / "stat");
  if (!text) {
    return std::nullopt;
  }
  // The name in parentheses may hold anything, so the fields are counted from its end.
  const auto name_start = text->find('(');
  const auto name_end = text->rfind(')');
  if (name_start == std::string::npos || name_end == std::string::npos || name_end < name_start) {
    return std::nullopt;
  }
  std::istringstream fields(text->substr(name_end + 1));
  char state = 0;
  ProcStat entry;
  entry.name = text->substr(name_start + 1, name_end - name_start - 1);
  fields >> state >> entry.parent;
  std::string skipped;
  for (int field = 5; field < 22 && fields >> skipped; ++field) {
  }
  fields >> entry.started;
  entry.ended = state == 'Z' || state == 'X';
  entry.stopped = state == 'T' || state == 't';
  return fields ? std::optional(entry) : std::nullopt;
}

std::map<pid_t, ProcStat> process_table() {
  std::map<pid_t, ProcStat> table;
  for (const auto& entry : list_directory("/proc").value_or(std::vector<DirectoryEntry>())) {
    if (entry.name.find_first_not_of("0123456789") == std::string::npos) {
      if (const auto process = read_proc_stat(entry.name)) {
        table.emplace(std::stoi(entry.name), *process);
      }
    }
  }
  return table;
}

using ProcessesToEnd = std::map<pid_t, std::uint64_t>;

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

}  // namespace

/// Otherwise a parent that ends first would leave a child that it has just started to the system, out of reach.
void stop_process_trees(ProcessesToEnd& ending) {
  std::set<pid_t> asked;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const auto table = process_table();
    add_descendants(ending, table);
    bool all_stopped = true;
    for (const pid_t id : still_running(ending, table)) {
      if (asked.insert(id).second) {
        ::kill(id, SIGSTOP);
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

std::optional<std::uint64_t> start_of(pid_t process) {
  const auto entry = read_proc_stat(std::to_string(process));
  return entry && !entry->ended ? std::optional(entry->started) : std::nullopt;
}

std::optional<pid_t> parent_of(pid_t process) {
  const auto entry = read_proc_stat(std::to_string(process));
  return entry && !entry->ended ? std::optional(entry->parent) : std::nullopt;
}

std::optional<std::string> name_of(pid_t process) {
  auto entry = read_proc_stat(std::to_string(process));
  return entry && !entry->ended ? std::optional(std::move(entry->name)) : std::nullopt;
}

ProcessesToEnd living_processes() {
  ProcessesToEnd processes;
  for (const auto& [id, entry] : process_table()) {
    if (!entry.ended) {
      processes.emplace(id, entry.started);
    }
  }
  return processes;
}

void kill_processes(const ProcessesToEnd& ending) {
  for (const auto& [id, started] : ending) {
    ::kill(id, SIGKILL);
  }
  const auto start = std::chrono::steady_clock::now();
  // One that sleeps in the kernel ends only as it wakes, and cannot write anything before that.
  while (!still_running(ending, process_table()).empty() && std::chrono::steady_clock::now() - start < kTimeToEnd) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void end_process_trees(ProcessesToEnd ending) {
  if (ending.empty()) {
    return;
  }
  // Each is known by its parent only until that ends, so the table is read again and again.
  auto table = process_table();
  stop_process_trees(ending);
  std::set<std::pair<pid_t, int>> sent;
  const auto start = std::chrono::steady_clock::now();
  for (;; table = process_table()) {
    add_descendants(ending, table);
    const auto running = still_running(ending, table);
    const auto waited = std::chrono::steady_clock::now() - start;
    if (running.empty() || waited > 2 * kTimeToEnd) {
      return;
    }
    // Asked first, so that each may clean up after itself.
    const int signal = waited < kTimeToEnd ? SIGTERM : SIGKILL;
    for (const pid_t id : running) {
      if (sent.emplace(id, signal).second) {
        ::kill(id, signal);
        ::kill(id, SIGCONT);  // What was stopped can only end once it runs again.
      }
    }
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace qob::posix
