#include "host/processes/sweep/sweep_posix.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>
#include <vector>

namespace qob::posix {
namespace {

/// How many times a look looks at the ids given out while it looked, and then at those given out meanwhile, before it
/// leaves the rest to the next look.
constexpr int kMostLooksAtNewIds = 20;

/// How long a sweep waits for what it killed to be gone. One that sleeps in the kernel ends only as it wakes.
constexpr auto kTimeToBeGone = std::chrono::seconds(5);

/// This process and its keeper carry the mark of whatever run started this one, if any, and its children this run's.
bool is_this_run(pid_t process, const ProcStat& stat) {
  return process == ::getpid() || stat.parent == ::getpid();
}

/// Whether the call that has just come back empty-handed found no descriptor free.
bool out_of_descriptors() {
  return errno == EMFILE || errno == ENFILE;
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
  unfollowed_ = false;
  for (auto& [id, process] : taken_) {
    process.settle();
  }
  const auto first = last_id_given_out();
  if (first) {
    (void)forget_ids_given_out_up_to(*first);
  } else {
    judged_.clear();  // Any of them may have been given out again.
    last_id_.reset();
  }
  auto ids = listed_process_ids();
  if (ids) {
    std::erase_if(*ids, [&](pid_t id) { return judged_.contains(id); });
  }
  bool took = ids && look_at(*ids);
  took = take_children() || took;
  // What started while it looked has an id given out since, which the listing may have passed by already: each is
  // looked at by itself, until none was given out meanwhile. That takes so little that even while many programs start
  // on the machine, it comes to an end.
  bool caught_up = false;
  for (int looks = 0; first && last_id_ && !caught_up && looks < kMostLooksAtNewIds; ++looks) {
    const auto last = last_id_given_out();
    if (!last) {
      break;
    }
    caught_up = *last == *last_id_;
    if (const auto given_out = forget_ids_given_out_up_to(*last); !given_out) {
      break;
    } else if (!caught_up) {
      took = look_at(*given_out) || took;
      took = take_children() || took;
    }
  }
  saw_all_ = ids && caught_up && !unfollowed_;
  return took;
}

std::optional<std::vector<pid_t>> Sweep::forget_ids_given_out_up_to(pid_t last) {
  const auto after = std::exchange(last_id_, last);
  if (!after || *after == last) {
    return std::vector<pid_t>();
  }
  // Ids are given out in turn, and from the lowest again past the highest.
  std::vector<std::pair<pid_t, pid_t>> ranges;
  if (*after < last) {
    ranges.emplace_back(*after + 1, last);
  } else if (const auto highest = highest_id()) {
    ranges.emplace_back(*after + 1, *highest);
    ranges.emplace_back(1, last);
  } else {
    judged_.clear();
    return std::nullopt;
  }
  std::vector<pid_t> given_out;
  for (const auto& [from, to] : ranges) {
    judged_.erase(judged_.lower_bound(from), judged_.upper_bound(to));
    for (pid_t id = from; id <= to && id > 0; ++id) {
      if (is_process_id(id)) {
        given_out.push_back(id);
      }
    }
  }
  return given_out;
}

std::optional<bool> Sweep::is_of_this_user(const HeldProcess& process) {
  errno = 0;
  const bool is = process.is_of_this_user();
  return is || !out_of_descriptors() ? std::optional(is) : std::nullopt;
}

bool Sweep::look_at(const std::vector<pid_t>& ids) {
  bool took = false;
  const auto visit = [&](std::optional<HeldProcess>& held, const ProcStat& stat) {
    const pid_t id = held->id();
    if (stat.kernel_thread || stat.ended || is_this_run(id, stat) || is_taken(id)) {
      judged_.insert(id);
      return;
    }
    // Its user is read last, as it costs the most, and only matters for one that would be taken or waited for.
    auto verdict = judge(*held, stat);
    const auto ours = verdict.run || verdict.without_environment ? is_of_this_user(*held) : std::optional(false);
    if (verdict.unread || !ours) {
      ran_short_ = true;  // Not to be told from a dead run's work, it is looked at again.
    } else if (verdict.run && *ours) {
      took = true;
      take(std::move(*held), stat, *verdict.run);
      judged_.insert(id);
    } else if (verdict.without_environment && *ours) {
      met_one_without_environment_ = true;  // Its mark, if it has one, is not to be seen yet.
    } else if (!verdict.run) {
      // One with a run's mark that is not of this user now, as a program that changes its user runs, may be later.
      judged_.insert(id);
      if (verdict.by_parent) {
        by_parent_.insert(id);
      }
    }
  };
  ran_short_ = !visit_processes(ids, visit, WhenShort::HoldByStart) || ran_short_;
  return took;
}

bool Sweep::take_children() {
  bool took = false;
  for (bool more = true; more;) {
    std::vector<pid_t> children;
    for (const auto& [id, process] : taken_) {
      if (followed_.contains(id)) {
        continue;
      }
      errno = 0;
      if (const auto listed = process.children()) {
        children.insert(children.end(), listed->begin(), listed->end());
      } else if (process.lives()) {
        if (out_of_descriptors()) {
          unfollowed_ = true;  // Followed with the next look.
          continue;
        }
        forget_those_judged_by_parent();  // Where the system cannot tell the children, the next look judges them anew.
      }
      followed_.insert(id);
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
  errno = 0;
  const auto environment = process.environment();
  if (!environment && out_of_descriptors()) {
    return {.unread = true};
  }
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
  return {.without_environment = environment && environment->empty(), .by_parent = true};
}

void Sweep::take(HeldProcess process, const ProcStat& stat, const std::string& run) {
  const pid_t id = process.id();
  (void)process.signal(SIGSTOP);  // At once, so that it starts nothing more while the sweep goes on.
  taken_.emplace(id, std::move(process));
  run_of_.insert_or_assign(id, run);
  // A run of qob among them dies by this sweep's hand: its own work goes with it, wherever a look judged it before.
  const auto runs = starting_names_.size();
  add_run(RunMark{.pid_namespace = self_.pid_namespace, .id = id, .started = stat.started}.text());
  if (starting_names_.size() != runs) {
    judged_.clear();
  }
}

void Sweep::forget_those_judged_by_parent() {
  for (const pid_t judged : by_parent_) {
    judged_.erase(judged);
  }
  by_parent_.clear();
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
