#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/log.hpp"
#include "host/processes/held_process_posix.hpp"
#include "host/processes/run_mark_posix.hpp"
#include "host/processes/sweep/dead_runs.hpp"
#include "host/processes/sweep/run_records_posix.hpp"

namespace qob {
namespace {

using namespace posix;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// How long a sweep may go on finding what dead runs left before it kills what it has found. Each process found is
/// stopped at once, so only a program that starts others faster than a look at /proc takes could hold it that long.
constexpr auto kTimeToFind = 1s;
/// How long a sweep looks again at processes of this user whose environment read empty. A process shows none only for
/// a moment, as it starts another program or exits, and a dead run's program caught so may have started another.
constexpr auto kPatienceWithoutEnvironment = 50ms;
/// How long a sweep waits for what it killed to be gone. One that sleeps in the kernel ends only as it wakes.
constexpr auto kTimeToBeGone = 5s;

/// The runs of this user and namespace that began, did not end, and have died, by the text of their marks, with the
/// name that their children bear before their programs start.
std::map<std::string, std::string> dead_runs(const RunRecords& records, const RunMark& self) {
  std::map<std::string, std::string> dead;
  const auto names = records.names();
  if (!names) {
    log::warn("What killed runs left is not looked for: {}", names.error());
    return dead;
  }
  for (const auto& name : *names) {
    const auto run = parse_run_mark(name);
    if (!run || run->pid_namespace != self.pid_namespace || *run == self || start_of(run->id) == run->started) {
      continue;
    }
    // Looked at again: a run takes its record away just before it ends, so one that ended by itself since the listing
    // has no record now, or one that says that it ended.
    if (records.holds(name) && !records.read(name).value_or(RunRecord{}).ended) {
      dead.emplace(name, starting_name_of(*run));
    }
  }
  return dead;
}

/// This process and its keeper carry the mark of whatever run started this one, if any, and its children this run's.
bool is_this_run(pid_t process, const ProcStat& stat) {
  return process == ::getpid() || stat.parent == ::getpid();
}

/// What one sweep takes of the processes of this user for what the dead runs left.
class Sweep {
 public:
  explicit Sweep(std::map<std::string, std::string> dead) : dead_(std::move(dead)) {}

  /// Looks at every process once; takes and stops those that are a dead run's work and not yet taken. Returns whether
  /// it took any.
  bool take_more() {
    bool took = false;
    met_one_without_environment_ = false;
    visit_processes([&](std::optional<HeldProcess>& held, const ProcStat& stat) {
      if (stat.kernel_thread || stat.ended || is_this_run(held->id(), stat) || is_taken(held->id())) {
        return;
      }
      // Its user is read last, as it costs the most, and only matters for one that would be taken or waited for.
      auto verdict = judge(*held, stat);
      if (verdict.run && held->is_of_this_user()) {
        took = true;
        take(std::move(*held), std::move(*verdict.run));
      } else if (verdict.without_environment && held->is_of_this_user()) {
        met_one_without_environment_ = true;  // Its mark, if it has one, is not to be seen yet.
      }
    });
    return took;
  }

  /// Whether every process taken has stopped, or sleeps in the kernel where the stop waits, or has ended.
  [[nodiscard]] bool all_taken_stand_still() const {
    return std::ranges::all_of(taken_, [](const auto& entry) {
      const auto stat = entry.second.process.stat();
      return !stat || stat->stopped || stat->uninterruptible || stat->ended;
    });
  }

  /// Whether the last look met a process of this user, not below a taken one, whose environment read empty.
  [[nodiscard]] bool met_one_without_environment() const { return met_one_without_environment_; }

  /// Kills all that it took, and waits a while for them to be gone. Returns the runs of which something is left.
  std::set<std::string> kill_taken() {
    std::vector<const HeldProcess*> killed;
    std::set<std::string> left;
    for (const auto& [id, taken] : taken_) {
      if (taken.process.is_of_this_user() && taken.process.signal(SIGKILL)) {
        killed.push_back(&taken.process);
      } else if (taken.process.lives()) {
        left.insert(taken.run);
      }
    }
    for (const auto* process : await_ends(killed, kTimeToBeGone)) {
      left.insert(taken_.at(process->id()).run);
    }
    return left;
  }

 private:
  struct Taken {
    HeldProcess process;
    std::string run;
  };

  /// A taken process keeps its id until it has been waited for; one that is gone has left its id to another.
  bool is_taken(pid_t id) {
    const auto found = taken_.find(id);
    if (found != taken_.end() && !found->second.process.lives()) {
      taken_.erase(found);
    }
    return taken_.contains(id);
  }

  struct Verdict {
    /// The dead run whose work the process is, if any.
    std::optional<std::string> run;
    /// Whether it could not be judged, as its environment read empty.
    bool without_environment = false;
  };

  Verdict judge(const HeldProcess& process, const ProcStat& stat) const {
    // A child of the run's own work before its program starts, named by its run.
    for (const auto& [run, starting_name] : dead_) {
      if (stat.name == starting_name) {
        return {.run = run};
      }
    }
    const auto environment = process.environment();
    if (environment && !environment->empty()) {
      if (variable_in(*environment, kUsersOwn)) {
        return {};  // The user's, with all below it.
      }
      if (auto mark = variable_in(*environment, kRunMark)) {
        return {.run = dead_.contains(*mark) ? std::move(mark) : std::nullopt};  // Its own mark says whose it is.
      }
    }
    // Without a mark of its own, it is the work of its parent's run if its parent was taken: and the parent that /proc
    // named is the taken one only while that has not ended since.
    if (const auto parent = taken_.find(stat.parent); parent != taken_.end() && parent->second.process.lives()) {
      return {.run = parent->second.run};
    }
    return {.without_environment = environment && environment->empty()};
  }

  /// Stopped at once, so that it starts nothing more while the sweep goes on.
  void take(HeldProcess process, std::string run) {
    const pid_t id = process.id();
    (void)process.signal(SIGSTOP);
    taken_.emplace(id, Taken{std::move(process), std::move(run)});
  }

  const std::map<std::string, std::string> dead_;
  std::map<pid_t, Taken> taken_;
  bool met_one_without_environment_ = false;
};

/// Looks again and again until a look takes no more and nothing taken can start another, or the time is up.
void take_all_that_is_to_be_found(Sweep& sweep) {
  const auto start = Clock::now();
  std::optional<Clock::time_point> first_without_environment;
  while (Clock::now() - start < kTimeToFind) {
    if (sweep.take_more()) {
      continue;
    }
    if (sweep.met_one_without_environment() && !first_without_environment) {
      first_without_environment = Clock::now();
    }
    const bool patient =
        sweep.met_one_without_environment() && Clock::now() - *first_without_environment < kPatienceWithoutEnvironment;
    if (sweep.all_taken_stand_still() && !patient) {
      return;
    }
    std::this_thread::sleep_for(1ms);
  }
}

}  // namespace

void end_what_dead_runs_left() {
  const auto& self = this_run_mark();
  const auto records = self ? records_of_this_user() : std::nullopt;
  if (!records) {
    return;  // Nothing here can tell which runs were killed.
  }
  auto dead = dead_runs(*records, *self);
  if (dead.empty()) {
    return;
  }
  Sweep sweep(dead);
  take_all_that_is_to_be_found(sweep);
  const auto left = sweep.kill_taken();
  for (const auto& [run, starting_name] : dead) {
    if (!left.contains(run)) {
      records->remove(run);  // Nothing of it is left to end.
    }
  }
}

}  // namespace qob
