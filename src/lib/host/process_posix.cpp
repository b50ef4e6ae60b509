#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "base/scope_exit.hpp"
#include "host/calls_posix.hpp"
#include "host/files.hpp"
#include "host/native.hpp"

namespace qob {
namespace {

using namespace posix;

/// The pointers are good as long as `texts` is.
std::vector<char*> null_terminated(Strings& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

void redirect(posix_spawn_file_actions_t& actions, int target, Stream stream, const std::optional<File>& pipe) {
  if (pipe) {
    ::posix_spawn_file_actions_adddup2(&actions, descriptor(*pipe), target);
  } else if (stream != Stream::Inherit) {
    ::posix_spawn_file_actions_addopen(&actions, target, "/dev/null", O_RDWR, 0);
  }
}

/// Nothing that this program blocks or ignores reaches the child, except what its own starter wanted ignored: under
/// nohup, the children too must outlive the terminal.
void reset_signals(posix_spawnattr_t& attributes) {
  sigset_t signals;
  ::sigemptyset(&signals);
  ::posix_spawnattr_setsigmask(&attributes, &signals);
  ::sigfillset(&signals);
  for (const int number : kEndingSignals) {
    if (is_ignored(number)) {
      ::sigdelset(&signals, number);
    }
  }
  ::posix_spawnattr_setsigdefault(&attributes, &signals);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

constexpr auto kTimeToEnd = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(20);

/// A process as /proc shows it.
struct ProcStat {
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
  const auto name_end = text->rfind(')');
  if (name_end == std::string::npos) {
    return std::nullopt;
  }
  std::istringstream fields(text->substr(name_end + 1));
  char state = 0;
  ProcStat entry;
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

/// Stops the processes and all that they started, until none of them can start another, and adds those to `ending`.
/// Otherwise a parent that ends first would leave a child that it has just started to the system, out of reach.
void freeze(ProcessesToEnd& ending) {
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

}  // namespace

Result<native::Pipe> native::create_pipe() {
  int ends[2];
  QOB_CHECK(checked(::pipe2(ends, O_CLOEXEC)));
  return Pipe{.reader = File(ends[0]), .writer = File(ends[1])};
}

Result<std::intptr_t> native::start_process(const Command& command, const Launch& launch) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attributes);
  const ScopeExit release([&] {
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
  });

  reset_signals(attributes);
  redirect(actions, STDIN_FILENO, command.input, std::nullopt);
  redirect(actions, STDOUT_FILENO, command.output, launch.output);
  redirect(actions, STDERR_FILENO, command.errors, launch.errors);
  if (!command.directory.empty()) {
    ::posix_spawn_file_actions_addchdir_np(&actions, c_path(command.directory));
  }

  Strings arguments = command.arguments;
  arguments.insert(arguments.begin(), launch.program.text());
  Strings variables;
  for (const auto& [name, value] : launch.environment) {
    variables.push_back(name + "=" + value);
  }

  pid_t child = 0;
  if (const int code = ::posix_spawn(&child, c_path(launch.program), &actions, &attributes,
                                     null_terminated(arguments).data(), null_terminated(variables).data())) {
    return fail(os_error(code));
  }
  return child;
}

std::uint32_t native::process_id(std::intptr_t process) {
  return static_cast<std::uint32_t>(process);
}

Result<std::uint32_t> native::finish_process(std::intptr_t process) {
  int status = 0;
  QOB_CHECK(checked(uninterrupted([&] { return ::waitpid(static_cast<pid_t>(process), &status, 0); })));
  return WIFSIGNALED(status) ? kSignalExitBase + WTERMSIG(status) : WEXITSTATUS(status);
}

void native::await_exit(std::intptr_t process) {
  siginfo_t info{};
  uninterrupted([&] { return ::waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOWAIT); });
}

void native::end_processes(const std::vector<std::intptr_t>& processes) {
  // Each is known by its parent only until that ends, so the table is read again and again.
  ProcessesToEnd ending;
  auto table = process_table();
  for (const auto process : processes) {
    if (const auto entry = table.find(static_cast<pid_t>(process)); entry != table.end()) {
      ending.emplace(entry->first, entry->second.started);
    }
  }
  freeze(ending);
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
  return Strings(argv + std::min(argc, 1), argv + argc);
}

}  // namespace qob
