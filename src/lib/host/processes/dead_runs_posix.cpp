#include <unistd.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "host/processes/dead_runs.hpp"
#include "host/processes/ended_runs_posix.hpp"
#include "host/processes/process_tree_posix.hpp"
#include "host/processes/run_mark_posix.hpp"

namespace qob {
namespace {

using namespace posix;
using namespace std::chrono_literals;

/// How long a sweep looks again at processes whose environment read empty. A process shows none only for a moment, as
/// it starts another program or exits, but on a busy machine it may wait for the processor inside that moment. The
/// rare program that was started with an empty environment costs a sweep this much.
constexpr auto kPatienceWithoutEnvironment = 1s;

/// This process and its keeper carry the mark of whatever run started this one, if any, and its children this run's.
bool is_this_run(pid_t process, const ProcStat& entry) {
  return process == ::getpid() || entry.parent == ::getpid();
}

bool has_died(const RunMark& run) {
  return start_of(run.id) != run.started;
}

/// What one sweep learns of the processes of this user and of the runs that they belong to.
class Sweep {
 public:
  explicit Sweep(const RunMark& self) : self_(self), records_(ended_runs_folder()) {}

  /// Adds the processes that are a dead run's own work and not yet found; returns whether there were new ones.
  bool add_left_by_dead_runs(ProcessesToEnd& left) {
    bool found = false;
    met_one_without_environment_ = false;
    for (const auto& [id, entry] : process_table()) {
      if (entry.ended || found_.contains({id, entry.started}) || is_this_run(id, entry)) {
        continue;
      }
      const auto environment = starting_environment_of(id);
      if (environment && environment->empty() && !entry.kernel_thread && is_of_this_user(id)) {
        met_one_without_environment_ = true;  // Its mark, if it has one, is not to be seen yet.
        continue;
      }
      const auto mark = environment ? variable_in(*environment, kRunMark) : std::nullopt;
      if (((mark && is_left_by_dead_run(*mark)) || is_stranded_start(id, entry)) && is_of_this_user(id)) {
        found_.emplace(id, entry.started);
        left.emplace(id, entry.started);
        found = true;
      }
    }
    return found;
  }

  /// Whether the last scan met a process of this user whose environment read empty, and so could not judge it.
  [[nodiscard]] bool met_one_without_environment() const { return met_one_without_environment_; }

 private:
  /// A run of another namespace is known only by an id that means another process here, or none. A run that ended by
  /// itself meant what it left to run on.
  bool is_left_by_dead_run(const std::string& mark) const {
    const auto run = parse_run_mark(mark);
    // Asked once the run is known to have died, since it says that it ends before it does.
    return run && run->pid_namespace == self_.pid_namespace && has_died(*run) &&
           !(records_ && has_ended_run(*records_, run->text()));
  }

  /// A child of a run's own work that stopped as its run died, before its program started, when it carried no mark
  /// yet. Until then it holds only its standard streams and the pipe that tells its parent whether the program
  /// started, which that parent reads: whatever took the child in when its run died reads none.
  bool is_stranded_start(pid_t process, const ProcStat& entry) const {
    if (entry.name != kStartingName || pid_namespace_of(process) != self_.pid_namespace) {
      return false;
    }
    const auto held = held_beyond_standard_streams(process);
    if (held.size() != 1 || !held.front().starts_with("pipe:") || holds_open(entry.parent, held.front())) {
      return false;
    }
    // Or its program started meanwhile, and its parent let go of the pipe then.
    return name_of(process) == kStartingName;
  }

  const RunMark& self_;
  std::optional<Path> records_;
  /// Found once, and not again: one that cannot be stopped is not waited for twice.
  std::set<std::pair<pid_t, std::uint64_t>> found_;
  bool met_one_without_environment_ = false;
};

}  // namespace

void end_what_dead_runs_left() {
  const auto& self = this_run_mark();
  if (!self) {
    return;  // Nothing here can tell the runs of this namespace apart.
  }
  Sweep sweep(*self);
  ProcessesToEnd left;
  // Stopped first, so that none can start another unseen, and found again until no new one appears and none is
  // caught without its environment.
  const auto deadline = std::chrono::steady_clock::now() + kPatienceWithoutEnvironment;
  while (true) {
    if (sweep.add_left_by_dead_runs(left)) {
      stop_processes(left);
    } else if (sweep.met_one_without_environment() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    } else {
      break;
    }
  }
  kill_processes(left);
}

}  // namespace qob
