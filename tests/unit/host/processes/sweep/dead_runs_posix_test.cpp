/*
 * Starts eight background programs from a shell script, runs the sweep, and checks through process
 * status that just those left by a recorded dead run have ended. The script writes each process id
 * with its expected fate to `ids`, which the test polls until all eight are there. The three marks
 * differ only in their start value, so the sweep has to tell runs with the same process id apart.
 */
#include <signal.h>

#include <chrono>
#include <thread>

#include "base/scope_exit.hpp"
#include "host/files.hpp"
#include "host/processes/proc_facts_posix.hpp"
#include "host/processes/process.hpp"
#include "host/processes/run_mark_posix.hpp"
#include "host/processes/sweep/dead_runs.hpp"
#include "host/processes/sweep/run_records_posix.hpp"
#include "host/search_path.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using namespace posix;

/// Each line starts a program that outlives the script, and writes whether a sweep is to take it, and its id.
constexpr char kPrograms[] = R"(
cd "$1"
QOB_WORK_OF_RECORDED_RUN=$2 sleep 600 & echo taken $! >> ids
QOB_WORK_OF_RECORDED_RUN=$2 sh -c '
  echo taken $$ >> ids
  env -i sleep 600 & echo taken $! >> ids
  QOB_USERS_OWN=1 sleep 600 & echo kept $! >> ids
  wait' &
env -i ./"$4" 600 & echo taken $! >> ids
env -i "./qob: starting" 600 & echo kept $! >> ids
QOB_WORK_OF_RECORDED_RUN=$3 sleep 600 & echo kept $! >> ids
QOB_WORK_OF_RECORDED_RUN=$5 sleep 600 & echo kept $! >> ids
)";

// A process that has ended but was not yet reaped still has a status entry, so `ended` counts as
// gone too.
bool is_gone(pid_t process) {
  const auto stat = read_proc_stat(process);
  return !stat || stat->ended;
}

/// Once each has become its program.
void await_programs(const std::vector<pid_t>& processes) {
  for (const pid_t process : processes) {
    for (int waited = 0;; ++waited) {
      const auto stat = read_proc_stat(process);
      // A fresh fork of the shell is also called `sh`, so that name is not believed at the first
      // look. Later it is accepted, because one of the programs really is a shell.
      if (stat && stat->name != "env" && !(stat->name == "sh" && waited == 0)) {
        break;
      }
      ASSERT_LT(waited, 5000);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

TEST(PosixDeadRuns, ASweepEndsAllThatARecordedRunThatDiedLeftAndNothingElse) {
  const test::Scratch scratch;
  // The sweep is called without a folder; this variable leads it to the records that the test
  // opens under the same path.
  const test::ScopedVariable state("XDG_STATE_HOME", (scratch / "state").text());
  const auto& self = this_run_mark();
  ASSERT_TRUE(self);
  // This process's id with another start: a run that is gone. The other has no record.
  const RunMark dead{.pid_namespace = self->pid_namespace, .id = self->id, .started = self->started + 1};
  const RunMark unrecorded{.pid_namespace = self->pid_namespace, .id = self->id, .started = self->started + 2};
  const auto records = RunRecords::open(scratch / "state", true);
  ASSERT_OK(records);
  ASSERT_OK(records->add(dead.text()));
  // Named as a child of the dead run before its program starts, and as such a child once was, by any run.
  const Path sleep = locate_program("sleep", environment_variable("PATH").value()).value();
  // Linux names a process after the file name it was executed by, so a link to `sleep` is enough
  // to give it the wanted name.
  ASSERT_OK(create_link(sleep.text(), scratch / starting_name_of(dead)));
  ASSERT_OK(create_link(sleep.text(), scratch / "qob: starting"));

  // The `sh` after the script becomes `$0`, so `$1` is the scratch folder, `$2` the dead mark,
  // `$3` the unrecorded one, `$4` the starting name and `$5` this run's own mark.
  const Strings arguments = {
      "-c",        kPrograms, "sh", scratch.path().text(), dead.text(), unrecorded.text(), starting_name_of(dead),
      self->text()};
  // The background programs inherit these streams; with pipes, the call could wait for their end,
  // up to 600 seconds.
  ASSERT_EQ(
      run_command({.program = "sh", .arguments = arguments, .output = Stream::Null, .errors = Stream::Null})->status,
      0);
  std::map<pid_t, bool> to_take;
  // Captures the map by reference and so kills whatever ids were read by then, even when an
  // assertion ends the test early.
  const ScopeExit end_them([&] {
    for (const auto& [process, taken] : to_take) {
      ::kill(process, SIGKILL);
    }
  });
  for (int waited = 0; to_take.size() < 8; ++waited) {
    ASSERT_LT(waited, 5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The inner shell writes at the same time as the outer one, so the whole file is read afresh
    // in each round.
    to_take.clear();
    for (const auto& line : split_lines(scratch.read("ids"))) {
      const auto [kind, id] = split_once(line, " ").value();
      to_take[std::stoi(std::string(id))] = kind == "taken";
    }
  }
  std::vector<pid_t> all;
  for (const auto& [process, taken] : to_take) {
    all.push_back(process);
  }
  await_programs(all);

  // One program to be taken has no mark in its own environment, only a parent that has it, while
  // the one with `QOB_USERS_OWN` is to stay despite the mark it inherits.
  end_what_dead_runs_left();

  for (const auto& [process, taken] : to_take) {
    EXPECT_EQ(is_gone(process), taken) << read_proc_stat(process).value_or(ProcStat{}).name;
  }
  EXPECT_FALSE(records->holds(dead.text()));
}

}  // namespace
}  // namespace qob
