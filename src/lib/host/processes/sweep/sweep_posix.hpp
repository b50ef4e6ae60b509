#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/processes/held_process_posix.hpp"
#include "host/processes/run_mark_posix.hpp"
#include "host/processes/sweep/run_records_posix.hpp"

// What one sweep takes of the processes of this user for the work of runs that have died.
namespace qob::posix {

class Sweep {
 public:
  Sweep(const RunRecords& records, const RunMark& self) : records_(records), self_(self) {}

  /// Counts the run among the dead, with the children that its record names, unless its record says that it ended.
  void add_run(const std::string& run);
  /// The dead runs, those that the sweep itself took among them.
  [[nodiscard]] const std::map<std::string, std::string>& runs() const { return starting_names_; }

  /// Looks at every process that it has not judged yet, and then at the children of what it took and theirs until there
  /// are no more; takes and stops those that are a dead run's work and not yet taken. Returns whether it took any.
  bool take_more();
  /// Whether the last look saw every process that lived as it ended: it listed those that were there as it began, read
  /// by itself each id given out since, and those given out meanwhile, until none was, judged each, then or before, and
  /// read the children of all that it took. A look at all processes takes long enough for a program that starts its
  /// successor and exits to be gone before it is read, and its successor, started after the listing, to go unseen.
  [[nodiscard]] bool saw_all() const { return saw_all_; }
  /// Whether every process taken has stopped, or sleeps in the kernel where the stop waits, or has ended.
  [[nodiscard]] bool all_taken_stand_still() const;
  /// Whether the last look met a process of this user, not below a taken one, whose environment read empty.
  [[nodiscard]] bool met_one_without_environment() const { return met_one_without_environment_; }
  /// Whether the last look met processes that it could not hold: with no descriptor left to hold them by their folders,
  /// ones that started in the tick of the clock that it looked in, which a look a tick later holds by id and start.
  [[nodiscard]] bool ran_short() const { return ran_short_; }

  /// Kills what it took, and resumes what it stopped and may not kill; waits a while for the killed to be gone.
  /// Returns the runs of which something is left.
  std::set<std::string> end_taken();

 private:
  struct Verdict {
    /// The dead run whose work the process is, if any.
    std::optional<std::string> run;
    /// Whether it could not be judged, as its environment read empty.
    bool without_environment = false;
    /// Whether it could not be judged, as no descriptor was left to read it with.
    bool unread = false;
    /// Whether, without a mark of its own, it was judged by its parent alone.
    bool by_parent = false;
  };

  /// Takes those of the processes with these ids that are a dead run's work.
  bool look_at(const std::vector<pid_t>& ids);
  /// A look at the children of what it took alone is quick: even a chain of programs that each start the next at once,
  /// which stays ahead of every look at all processes, is caught up with.
  bool take_children();
  [[nodiscard]] Verdict judge(const HeldProcess& process, const ProcStat& stat) const;
  void take(HeldProcess process, const ProcStat& stat, const std::string& run);
  /// Whether it runs with this process's users; absent where no descriptor was left to read that with.
  [[nodiscard]] static std::optional<bool> is_of_this_user(const HeldProcess& process);
  /// A taken process keeps its id until it has been waited for; one that is gone has left its id to another.
  bool is_taken(pid_t id);
  /// Forgets what it judged of the ids given out since the last up to `last`, which other processes may have now, and
  /// returns those of them that are processes' ids; absent where it cannot tell them.
  std::optional<std::vector<pid_t>> forget_ids_given_out_up_to(pid_t last);
  /// Those judged by their parents are judged again by the next look, where their parents may have been taken since.
  void forget_those_judged_by_parent();
  /// Those that it took which may be all that ties a process that it could not look at to a dead run.
  [[nodiscard]] std::set<pid_t> ties_of_the_unheld() const;

  const RunRecords& records_;
  const RunMark self_;
  /// The name that the dead runs' children bear before their programs start, by the text of the runs' marks.
  std::map<std::string, std::string> starting_names_;
  /// The children that the dead runs' records name, with the moments that they started and their runs.
  std::map<pid_t, std::pair<std::uint64_t, std::string>> recorded_children_;
  std::map<pid_t, HeldProcess> taken_;
  std::map<pid_t, std::string> run_of_;
  /// Those taken whose children it has looked at since they were sent the stop, after which they have no more.
  std::set<pid_t> followed_;
  /// The ids of the processes that it has judged once and for all, as long as no other process may have taken them.
  std::set<pid_t> judged_;
  /// Those of them that were judged by their parents, which a later taking may change.
  std::set<pid_t> by_parent_;
  /// The id last given out as far as the looks have caught up with.
  std::optional<pid_t> last_id_;
  bool saw_all_ = false;
  bool unfollowed_ = false;
  bool met_one_without_environment_ = false;
  bool ran_short_ = false;
};

}  // namespace qob::posix
