#include "host/processes/sweep/sweep_posix.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace qob::posix {
namespace {

/// How long a sweep waits for what it killed to be gone. One that sleeps in the kernel ends only as it wakes.
constexpr auto kTimeToBeGone = std::chrono::seconds(5);

/// This process and its keeper carry the mark of whatever run started this one, if any, and its children this run's.
bool is_this_run(pid_t process, const ProcStat& stat) {
  return process == ::getpid() || stat.parent == ::getpid();
}

}  // namespace

void Sweep::add_run(const std::string& run) {
  const auto mark = parse_run_mark(run);
  const auto record = mark ? records_.read(run) : std::nullopt;
  if (!record || record->ended || starting_names_.contains(run)) {
    return;
  }
  starting_names_.emplace(run, starting_name_of(*mark));
  for (const auto& child : record->children) {
    recorded_children_[child.id] = {child.started, run};
  }
}

bool Sweep::take_more() {
  met_one_without_environment_ = false;
  ran_short_ = false;
  for (auto& [id, process] : taken_) {
    process.settle();
  }
  const bool took = look_at(std::nullopt);
  return take_children() || took;
}

bool Sweep::look_at(const std::optional<std::vector<pid_t>>& ids) {
  bool took = false;
  const auto visit = [&](std::optional<HeldProcess>& held, const ProcStat& stat) {
    if (stat.kernel_thread || stat.ended || is_this_run(held->id(), stat) || is_taken(held->id())) {
      return;
    }
    // Its user is read last, as it costs the most, and only matters for one that would be taken or waited for.
    auto verdict = judge(*held, stat);
    if (verdict.run && held->is_of_this_user()) {
      took = true;
      take(std::move(*held), stat, *verdict.run);
    } else if (verdict.without_environment && held->is_of_this_user()) {
      met_one_without_environment_ = true;  // Its mark, if it has one, is not to be seen yet.
    }
  };
  const bool held_all =
      ids ? visit_processes(*ids, visit, WhenShort::HoldByStart) : visit_processes(visit, WhenShort::HoldByStart);
  ran_short_ = ran_short_ || !held_all;
  return took;
}

bool Sweep::take_children() {
  bool took = false;
  for (bool more = true; more;) {
    std::vector<pid_t> children;
    for (const auto& [id, process] : taken_) {
      if (followed_.insert(id).second) {
        for (const pid_t child : process.children().value_or(std::vector<pid_t>())) {
          children.push_back(child);
        }
      }
    }
    more = !children.empty() && look_at(children);
    took = took || more;
  }
  return took;
}

bool Sweep::all_taken_stand_still() const {
  return std::ranges::all_of(taken_, [](const auto& entry) {
    const auto stat = entry.second.stat();
    return !stat || stat->stopped || stat->uninterruptible || stat->ended;
  });
}

bool Sweep::is_taken(pid_t id) {
  const auto found = taken_.find(id);
  if (found != taken_.end() && !found->second.lives()) {
    taken_.erase(found);
    followed_.erase(id);
  }
  return taken_.contains(id);
}

Sweep::Verdict Sweep::judge(const HeldProcess& process, const ProcStat& stat) const {
  // A child that a dead run started, whatever it has made of its environment and its name since.
  if (const auto child = recorded_children_.find(process.id());
      child != recorded_children_.end() && child->second.first == stat.started) {
    return {.run = child->second.second};
  }
  // A child of the run's own work before its program starts, named by its run.
  for (const auto& [run, starting_name] : starting_names_) {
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
      // Its own mark says whose it is.
      return {.run = starting_names_.contains(*mark) ? std::move(mark) : std::nullopt};
    }
  }
  // Without a mark of its own, it is the work of its parent's run if its parent was taken.
  if (const auto* parent = held_parent(taken_, stat)) {
    return {.run = run_of_.at(parent->id())};
  }
  return {.without_environment = environment && environment->empty()};
}

void Sweep::take(HeldProcess process, const ProcStat& stat, const std::string& run) {
  const pid_t id = process.id();
  (void)process.signal(SIGSTOP);  // At once, so that it starts nothing more while the sweep goes on.
  taken_.emplace(id, std::move(process));
  run_of_.insert_or_assign(id, run);
  // A run of qob among them dies by this sweep's hand: its own work goes with it.
  add_run(RunMark{.pid_namespace = self_.pid_namespace, .id = id, .started = stat.started}.text());
}

std::set<pid_t> Sweep::ties_of_the_unheld() const {
  std::set<pid_t> ties;
  for (const pid_t id : process_ids()) {
    if (taken_.contains(id)) {
      continue;
    }
    // Its parent is all that is wanted of it, and what is taken holds its own id.
    auto stat = read_proc_stat(id);
    for (const HeldProcess* parent = stat ? held_parent(taken_, *stat) : nullptr;
         parent && ties.insert(parent->id()).second;) {
      stat = parent->stat();
      parent = stat ? held_parent(taken_, *stat) : nullptr;
    }
  }
  return ties;
}

std::set<std::string> Sweep::end_taken() {
  // Killed, such a one would leave what it started to the system, out of reach of any later sweep: it runs on, with the
  // record of its run, for the next sweep, once this one has ended the rest.
  const auto kept = ran_short_ ? ties_of_the_unheld() : std::set<pid_t>();
  std::vector<const HeldProcess*> killed;
  std::set<std::string> left;
  for (const auto& [id, process] : taken_) {
    if (kept.contains(id)) {
      // Left stopped, it would stay so until a later sweep, which may never come.
      (void)process.signal(SIGCONT);
      left.insert(run_of_.at(id));
    } else if (process.is_of_this_user() && process.signal(SIGKILL)) {
      killed.push_back(&process);
    } else if (process.lives()) {
      // It started a program of another user after the look and before the stop: not this run's to end, nor to leave
      // stopped.
      (void)process.signal(SIGCONT);
      left.insert(run_of_.at(id));
    }
  }
  for (const auto* process : await_ends(killed, kTimeToBeGone)) {
    left.insert(run_of_.at(process->id()));
  }
  return left;
}

}  // namespace qob::posix
