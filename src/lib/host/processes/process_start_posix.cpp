#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "base/scope_exit.hpp"
#include "host/calls_posix.hpp"
#include "host/descriptor_limit_posix.hpp"
#include "host/processes/child_keeper_posix.hpp"
#include "host/processes/native_processes.hpp"
#include "host/processes/run_mark_posix.hpp"
#include "host/processes/sweep/run_records_posix.hpp"

namespace qob {
namespace {

using namespace posix;

/// Runs tasks one after another on a thread that lasts as long as the process. The kernel sends a child its parent's
/// death signal when the thread that started it ends, and the threads that start children come and go.
class LastingThread {
 public:
  static LastingThread& instance() {
    // Never destroyed: a child may start while `main` returns.
    static auto& lasting = *new LastingThread;
    return lasting;
  }

  void run(const std::function<void()>& task) {
    const std::scoped_lock one_at_a_time(callers_);
    std::unique_lock lock(mutex_);
    task_ = &task;
    changed_.notify_all();
    changed_.wait(lock, [&] { return task_ == nullptr; });
  }

 private:
  LastingThread() {
    std::thread([this] { serve(); }).detach();
  }

  [[noreturn]] void serve() {
    // A signal handler of this program must not run in a child before it has become the program that it starts.
    sigset_t all;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return task_ != nullptr; });
      (*task_)();
      task_ = nullptr;
      changed_.notify_all();
    }
  }

  std::mutex callers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* task_ = nullptr;
};

/// The pointers are good as long as `texts` is.
std::vector<char*> null_terminated(Strings& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

/// What stands in for one of the child's standard streams.
constexpr int kOwnStream = -1;
constexpr int kNullDevice = -2;

int source_of(Stream stream, const std::optional<File>& pipe) {
  if (pipe) {
    return descriptor(*pipe);
  }
  return stream == Stream::Inherit ? kOwnStream : kNullDevice;
}

/// All that the child needs, made before the fork: in between, a child of a process with threads may make only the
/// calls that a signal handler may make.
struct Preparation {
  Strings arguments;
  Strings variables;
  std::vector<char*> argument_pointers;
  std::vector<char*> variable_pointers;
  const char* program = nullptr;
  const char* directory = nullptr;
  std::array<int, 3> streams{};
  /// Nothing that this program ignores reaches the child, except what its own starter wanted ignored: under nohup,
  /// the children too must outlive the terminal.
  sigset_t to_default{};
  /// The parent-death signal, or 0 for a child that is to stay.
  int on_our_death = 0;
  /// What the child is called until its program starts, if it carries the run's mark.
  std::string starting_name;
  pid_t parent = 0;
  /// The limit on descriptors that this process started with, where it has raised its own.
  std::optional<rlimit> descriptor_limit;
};

Preparation prepare(const Command& command, const native::Launch& launch) {
  Preparation ready;
  ready.arguments = command.arguments;
  ready.arguments.insert(ready.arguments.begin(), launch.program.text());
  for (const auto& [name, value] : launch.environment) {
    if (name != kRunMark && name != kUsersOwn) {
      ready.variables.push_back(name + "=" + value);
    }
  }
  const auto& mark = this_run_mark();
  if (command.outlives_program || command.users_own) {
    // The user's programs are the user's: a later run must not take them, or what they start, for what this one left.
    ready.variables.push_back(std::string(kUsersOwn) + "=" + (mark ? mark->text() : "1"));
  } else if (mark) {
    // Recorded first: a child that carries the mark of a run without a record is never ended.
    record_that_this_run_begins();
    ready.variables.push_back(std::string(kRunMark) + "=" + mark->text());
    ready.starting_name = starting_name_of(*mark);
  }
  ready.argument_pointers = null_terminated(ready.arguments);
  ready.variable_pointers = null_terminated(ready.variables);
  ready.program = c_path(launch.program);
  ready.directory = command.directory.empty() ? nullptr : c_path(command.directory);
  ready.streams = {source_of(command.input, std::nullopt), source_of(command.output, launch.output),
                   source_of(command.errors, launch.errors)};
  ::sigfillset(&ready.to_default);
  for (const int number : kEndingSignals) {
    if (is_ignored(number)) {
      ::sigdelset(&ready.to_default, number);
    }
  }
  // Where a keeper watches, the child only stops, so that the keeper finds what it started below it, and ends them
  // all; or a later run, should both die. Where the run is not recorded, no later run would end it.
  const bool may_stop = !ready.starting_name.empty() && this_run_is_recorded() && child_keeper_runs();
  ready.on_our_death = command.outlives_program || command.users_own ? 0 : may_stop ? SIGSTOP : SIGKILL;
  ready.parent = ::getpid();
  if (const auto* limit = descriptor_limit_for_children()) {
    ready.descriptor_limit = *limit;
  }
  return ready;
}

[[noreturn]] void give_up(int report) {
  const int code = errno;
  (void)::write(report, &code, sizeof code);
  ::_exit(127);
}

/// Puts the streams in place and lets go of every other descriptor but `report`, so that nothing that this process
/// holds, such as its claims, its log or the keeper's notes, stays with a child that has not yet become its program.
void take_streams(const Preparation& ready, int report) {
  for (int target = 0; target < 3; ++target) {
    int source = ready.streams[target];
    if (source == kNullDevice && (source = ::open("/dev/null", O_RDWR)) == -1) {
      give_up(report);
    }
    // The pipes are closed at the start of a program, and so would be a copy onto itself.
    if (source >= 0 && (source == target ? ::fcntl(target, F_SETFD, 0) : ::dup2(source, target)) == -1) {
      give_up(report);
    }
  }
  ::close_range(3, report - 1, 0);
  ::close_range(std::max(3, report + 1), ~0U, 0);
}

/// A parent that died before the child asked for its death signal goes unseen by the kernel.
void end_with_parent(const Preparation& ready, int on_our_death, int report) {
  if (on_our_death != 0) {
    if (::prctl(PR_SET_PDEATHSIG, on_our_death) == -1) {
      give_up(report);
    }
    if (::getppid() != ready.parent) {
      ::raise(SIGKILL);
    }
  }
}

/// Between the fork and the program, in the child.
[[noreturn]] void become(const Preparation& ready, int report) {
  // Told by the child itself: a parent killed before it could tell the keeper would leave it where nothing ends it.
  // Without a keeper, the child must not stop, since nothing would end it then.
  const int on_our_death = ready.on_our_death != 0 && !hand_child_to_keeper() ? SIGKILL : ready.on_our_death;
  // Until its program starts, the child has started nothing for the keeper to find below it, and stopped, it would
  // only keep what it holds.
  end_with_parent(ready, on_our_death == 0 ? 0 : SIGKILL, report);
  take_streams(ready, report);
  if (ready.directory && ::chdir(ready.directory) == -1) {
    give_up(report);
  }
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int number = 1; number < NSIG; ++number) {
    if (::sigismember(&ready.to_default, number) == 1) {
      ::sigaction(number, &default_action, nullptr);
    }
  }
  if (ready.descriptor_limit) {
    ::setrlimit(RLIMIT_NOFILE, &*ready.descriptor_limit);
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
  if (on_our_death == SIGSTOP && !ready.starting_name.empty()) {
    // Should this process and the keeper die before the program starts, a later run finds the child by its name.
    ::prctl(PR_SET_NAME, ready.starting_name.c_str());
  }
  end_with_parent(ready, on_our_death, report);
  ::execve(ready.program, ready.argument_pointers.data(), ready.variable_pointers.data());
  give_up(report);
}

/// Returns the child, or the error that kept its program from starting.
Result<pid_t> fork_and_start(const Preparation& ready) {
  int report[2];
  QOB_CHECK(checked(::pipe2(report, O_CLOEXEC)));
  const pid_t child = ::fork();
  if (child == 0) {
    become(ready, report[1]);
  }
  ::close(report[1]);
  const ScopeExit close_report([&] { ::close(report[0]); });
  if (child == -1) {
    return fail(last_os_error());
  }
  if (!ready.starting_name.empty()) {
    record_child_of_this_run(child);  // Before its program can drop the run's mark.
  }
  // Nothing arrives once the program runs: the pipe closes as it starts.
  int code = 0;
  if (uninterrupted([&] { return ::read(report[0], &code, sizeof code); }) == sizeof code) {
    uninterrupted([&] { return ::waitpid(child, nullptr, 0); });
    return fail(os_error(code));
  }
  return child;
}

}  // namespace

Result<std::intptr_t> native::start_process(const Command& command, const Launch& launch) {
  const auto ready = prepare(command, launch);
  Result<pid_t> child = fail("not started");
  LastingThread::instance().run([&] { child = fork_and_start(ready); });
  return child;
}

}  // namespace qob
