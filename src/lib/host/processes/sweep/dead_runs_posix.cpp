#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/log.hpp"
#include "host/folders.hpp"
#include "host/path_forms.hpp"
#include "host/processes/proc_facts_posix.hpp"
#include "host/processes/run_mark_posix.hpp"
#include "host/processes/sweep/dead_runs.hpp"
#include "host/processes/sweep/run_records_posix.hpp"
#include "host/processes/sweep/sweep_posix.hpp"
#include "host/temporary.hpp"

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

/// The runs of this user and namespace that began, did not end, and have died, by the text of their marks.
std::vector<std::string> dead_runs(const RunRecords& records, const RunMark& self) {
  std::vector<std::string> dead;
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
    // has no record now. One that says that it ended is passed over as its record is read.
    if (records.holds(name)) {
      dead.push_back(name);
    }
  }
  return dead;
}

/// Looks again and again until a look holds and sees every process, takes no more, and nothing taken can start another,
/// or the time is up. Returns whether it got so far.
bool take_all_that_is_to_be_found(Sweep& sweep) {
  const auto start = Clock::now();
  std::optional<Clock::time_point> first_without_environment;
  while (Clock::now() - start < kTimeToFind) {
    if (sweep.take_more() && !sweep.ran_short()) {
      continue;
    }
    if (sweep.met_one_without_environment() && !first_without_environment) {
      first_without_environment = Clock::now();
    }
    const bool patient =
        sweep.met_one_without_environment() && Clock::now() - *first_without_environment < kPatienceWithoutEnvironment;
    // What it could not hold, a look a tick of the clock later holds by its start.
    if (!sweep.ran_short() && sweep.saw_all() && sweep.all_taken_stand_still() && !patient) {
      return true;
    }
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

/// This run has no mark where it could not read its own start, as at a limit of a few descriptors: nothing of a sweep
/// can be done then, not even to tell a dead run from this one, and the log says so.
void say_whether_too_few_files_may_be_open() {
  const int probe = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
  if (probe != -1) {
    ::close(probe);
    return;  // It has none for another reason, such as a /proc of another PID namespace, which nothing can change.
  }
  rlimit limit{};
  if ((errno == EMFILE || errno == ENFILE) && ::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    log::warn("With at most {} files open at once, what killed runs left is not looked for", limit.rlim_cur);
  }
}

/// What the dead runs' programs left in their temporary folders, and the runs' own, which nobody claims now.
void remove_what_dead_runs_left_in_temporary_folders() {
  if (const auto folder = make_absolute_path(system_temporary_directory())) {
    remove_abandoned_directories(*folder);
  }
}

}  // namespace

void end_what_dead_runs_left() {
  const auto& self = this_run_mark();
  if (!self) {
    say_whether_too_few_files_may_be_open();
    return;
  }
  const auto records = records_of_this_user();
  if (!records) {
    return;  // Nothing here can tell which runs were killed.
  }
  Sweep sweep(*records, *self);
  for (const auto& run : dead_runs(*records, *self)) {
    sweep.add_run(run);
  }
  if (sweep.runs().empty()) {
    return;
  }
  const bool found_all = take_all_that_is_to_be_found(sweep);
  const auto left = sweep.end_taken();
  // What could not be held, or was not found in time, may be any run's: every record stays for the next sweep.
  if (sweep.ran_short()) {
    log::warn("Too few files may be open to end at once all that killed runs left; the next run goes on with the rest");
    return;
  }
  if (!found_all) {
    log::warn("What killed runs left started programs faster than they were found; the next run goes on with the rest");
    return;
  }
  for (const auto& [run, starting_name] : sweep.runs()) {
    // Nothing of it is left to end.
    if (const auto removed = left.contains(run) ? Result<void>() : records->remove(run);
        !removed && removed.error().kind != ErrorKind::NotFound) {
      log::warn("The record of a killed run stays, and the next sweep looks for its work again: {}", removed.error());
    }
  }
  if (left.empty()) {
    remove_what_dead_runs_left_in_temporary_folders();
  }
}

}  // namespace qob
