/*
 * Starts real children and checks what they inherit, what they leave behind and how signals end
 * them. Scripts go through CommandExecutor, while the other tests spawn the probe program or a
 * shell and judge it by its output and status. A status of 128 plus a number stands for an end by
 * that signal. Where a test sends signals from outside, it first reads one byte from the child, so
 * that none arrives before the child is ready.
 */
#include <signal.h>

#include <thread>

#include "base/scope_exit.hpp"
#include "child.hpp"
#include "host/processes/command_executor.hpp"
#include "host/processes/run_mark_posix.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

TEST(PosixProcess, AScriptRunsInBashFromAFileThatGoesAfterwards) {
  const test::Scratch scratch;
  scratch.write("file", "here");
  // The <( ) form is one that bash knows and a plain sh need not. The script prints its own path
  // as its error output, which is how the test learns where the file was.
  const auto ended = CommandExecutor::run_script("cat <(cat file); printf %s \"$0\" >&2; exit 7", scratch.path());
  ASSERT_OK(ended);
  EXPECT_EQ(ended->output, "here");
  EXPECT_EQ(ended->status, 7);
  EXPECT_FALSE(exists(Path(ended->errors).parent())) << ended->errors;
}

TEST(PosixProcess, AChildInheritsNoIgnoredOrBlockedSignal) {
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  // Blocked and ignored signals both survive the start of another program, so this process sets up
  // one of each. If a child kept them, its kill would have no effect and the script would end with
  // 0.
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
  const auto before = signal(SIGPIPE, SIG_IGN);
  const ScopeExit restore([&] {
    signal(SIGPIPE, before);
    pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
  });
  EXPECT_EQ(CommandExecutor::run_script_hidden("kill -PIPE $$").value(), 128 + SIGPIPE);
  EXPECT_EQ(CommandExecutor::run_users_script("kill -USR1 $$").value(), 128 + SIGUSR1);
}

TEST(PosixProcess, AnAbandonedChildRunsOnAndLeavesNoZombie) {
  const test::Scratch scratch;
  const Path marker = scratch.write("marker");
  // The handle is a temporary and is gone after this line, so the test keeps just the id and does
  // not wait for the child itself.
  const pid_t id = ChildHandle::spawn({.program = test::child(), .arguments = {"outlive", marker.text()}})->id();
  EXPECT_EQ(kill(id, 0), 0);
  EXPECT_OK(remove_file(marker));
  // Signal 0 merely asks whether the process exists, and a zombie still does, so the loop ends
  // only once somebody has collected the child. It gives up after 6000 rounds of 10 ms, a minute.
  for (int waited = 0; kill(id, 0) == 0; ++waited) {
    ASSERT_LT(waited, 6000);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(PosixProcess, TheRunsWorkCarriesItsMarkAndFolderAndTheUsersOwnProgramsKeepTheirs) {
  // As under `qob shell`, where this run is the user's own program of another.
  const test::ScopedVariable inherited("QOB_USERS_OWN", "1");
  const std::string mark = posix::this_run_mark().value().text();
  const Path system_temporary = system_temporary_directory();
  // A variable that is not set prints as nothing, so there are three fields in either case.
  const Strings show = {"-c", R"(printf '%s|%s|%s' "${QOB_WORK_OF_RECORDED_RUN-}" "${QOB_USERS_OWN-}" "$TMPDIR")"};

  const auto work = split(run_command({.program = "sh", .arguments = show})->output, "|");
  ASSERT_EQ(work.size(), 3);
  EXPECT_EQ(work[0], mark);
  // The inherited value 1 must not reach the run's own work, which would otherwise pass for the
  // user's program.
  EXPECT_EQ(work[1], "");
  EXPECT_EQ(Path(work[2]).parent(), system_temporary);
  EXPECT_TRUE(is_directory(work[2]));

  const auto users = run_command({.program = "sh", .arguments = show, .users_own = true})->output;
  // The other way round: the mark moves to the second field, where it replaces the inherited 1,
  // and the temporary folder is the one this process was given.
  EXPECT_EQ(users, fmt::format("|{}|{}", mark, environment_variable("TMPDIR").value_or("")));
}

TEST(PosixInterrupt, TheCleanupsFinishAndTheSignalEndsTheProcess) {
  struct Case {
    const char* start;
    std::vector<int> signals;
  };
  // The last signal of a row is the one that has to end the process, and the status names it.
  // Those before it are either ignored from the start, left to the keyboard's steps, or SIGPIPE,
  // which must not end it.
  for (const auto& [start, signals] : std::vector<Case>{
           {R"(exec env --default-signal "$@")", {SIGINT}},
           {R"(exec env --default-signal "$@")", {SIGPIPE, SIGHUP}},
           {R"(exec env --default-signal "$@" keyboard-left)", {SIGINT, SIGQUIT, SIGTERM}},
           {R"(exec env --ignore-signal=HUP,INT "$@")", {SIGHUP, SIGINT, SIGTERM}},
       }) {
    SCOPED_TRACE(start);
    const test::Scratch scratch;
    // The shell and env both replace themselves by exec, so the id of the process is the probe's
    // own when the signals are sent.
    const Strings arguments = {"-c", start, "sh", test::child(), "interruptible", (scratch / "place").text()};
    auto process = ChildHandle::spawn({.program = "sh", .arguments = arguments}).value();
    char ready[1];
    ASSERT_EQ(process.output->read(ready).value(), 1);
    for (const int number : signals) {
      kill(process.id(), number);
    }
    EXPECT_EQ(process.output->read_to_end().value(), "newest first");
    EXPECT_EQ(process.wait().value(), 128 + signals.back());
    EXPECT_EQ(list_directory(scratch.path())->size(), 0);
  }
}

TEST(PosixInterrupt, ACtrlCThatAStepHadAtTheKeyboardEndsTheProcessOnceTheStepHasEnded) {
  struct Case {
    const char* kind;
    /// A Ctrl-C reaches the whole group in the foreground: here qob, the script, or both.
    const char* script;
    const char* output;
    int status;
  };
  // A step ended by SIGINT stops the process even if the signal reached the script alone, while an
  // ordinary failure lets it go on. After a command it goes on in any case and sees 128 + 2 = 130.
  for (const auto& [kind, script, output, status] : std::vector<Case>{
           {"step", "kill -INT $PPID $$", "interrupted", 128 + SIGINT},
           {"step", "kill -INT $$", "interrupted", 128 + SIGINT},
           {"step", "exit 3", "went on after 3", 0},
           {"command", "kill -INT $PPID $$", "went on after 130", 0},
       }) {
    SCOPED_TRACE(fmt::format("{}: {}", kind, script));
    auto process = ChildHandle::spawn({.program = test::child(), .arguments = {kind, script}}).value();
    EXPECT_EQ(process.output->read_to_end().value(), output);
    EXPECT_EQ(process.wait().value(), status);
  }
}

}  // namespace
}  // namespace qob
