"""What a run ends of the runs that died before it, and what it leaves to others: runs that live, in another PID
namespace or with another binary, other users' runs, runs that ended by themselves and the user's own programs."""

import os
import shutil
import signal
import subprocess
import uuid
from pathlib import Path

import pytest

from harness import places, wait_until
from harness.namespace import Namespace, children_of
from sandbox import Stall
from test_process_ends import JOBS, jobs, keepers_of, parent_of
from test_stops import INSTALL, programs_of_the_run

as_root = pytest.mark.skipif(os.geteuid() != 0, reason="needs root, for a namespace or another user")

# Sweeps, and fails after that: no such version is installed.
SWEEP = ("remove", "v0.0.0")


def sweep(namespace, user):
    namespace.run(user, user.executable, *SWEEP).check(1)


FETCH = "qev-orvik.git/git-upload-pack"
PIP = "/pypi/orvik-core/"


def state_of(process):
    """As /proc shows it, such as "T" for stopped and "Z" for ended; None once the process is gone."""
    try:
        return Path(f"/proc/{process}/stat").read_text().rpartition(")")[2].split()[0]
    except OSError:
        return None


def has_ended(process):
    return state_of(process) in (None, "Z", "X")


def is_stopped(process):
    return state_of(process) == "T"


def stalled_once(user, sandbox, path, *command):
    """Starts the command with the next request for `path` stalled, and returns once it has come, with the mark that
    the run's programs carry."""
    mark = uuid.uuid4().hex
    sandbox.keep_tools("compiler")
    sandbox.inject(path, Stall(in_body=True), times=1)
    # pip gives a stalled answer up after 15 s and asks again, unstalled: on a busy machine the test may take longer.
    run = user.start(*command, environment={"QOB_RUN_MARK": mark, "PIP_DEFAULT_TIMEOUT": "600"})
    run.executable = user.executable
    sandbox.wait_for_request(path)
    return run, mark


@as_root
def test_a_run_in_another_pid_namespace_is_left_to_finish(user, sandbox):
    run, mark = stalled_once(user, sandbox, PIP, "unshare", "-pf", "--mount-proc", user.executable, *INSTALL)
    # It waits for the stalled answer, and could not end before it comes.
    [pip] = [process for process, line in programs_of_the_run(mark).items() if " pip install " in line]

    # Its id here is another process's.
    user.qob(*SWEEP).check(1)

    assert pip in programs_of_the_run(mark)
    sandbox.clear_faults()
    run.finish().check()
    assert "QEV-ORVIK v5.4.1" in user.qob("run", "orvik.py --version", "v5.4.1").check().stdout


@as_root
def test_only_the_user_of_a_killed_run_ends_what_it_left(user, nobody, sandbox):
    run, mark = stalled_once(nobody, sandbox, FETCH, nobody.executable, *INSTALL)
    for keeper in keepers_of(run):
        os.kill(keeper, signal.SIGKILL)
    run.signal(signal.SIGKILL)
    assert run.end_code() == -signal.SIGKILL
    # Those that stopped as the run died stay until they are ended; the others may finish their work meanwhile.
    left = wait_until(lambda: [process for process in programs_of_the_run(mark) if is_stopped(process)])

    user.qob(*INSTALL).check()
    assert programs_of_the_run(mark).keys() >= set(left)

    nobody.qob(*INSTALL).check()
    assert programs_of_the_run(mark) == {}
    assert [entry["status"] for entry in nobody.installations()] == ["finished"]


# Started by the run's Python to outlive it, in a session of its own and with the run's mark, and as another user where
# OUTLIVING_AS says how.
OUTLIVING = """\
import os, subprocess
if "QOB_WORK_OF_RECORDED_RUN" in os.environ:
    try:
        os.close(os.open(os.environ["OUTLIVING_STARTED"], os.O_CREAT | os.O_EXCL | os.O_WRONLY))
    except FileExistsError:
        pass
    else:
        subprocess.Popen(
            ["setsid", "-f", *os.environ.get("OUTLIVING_AS", "").split(), "sleep", "600"],
            env={**os.environ, "JOB_MARK": os.environ["OUTLIVING_MARK"]},
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
"""


def handed_over(mark):
    """Whether the program runs, and `setsid` has handed it over and ended, so that it is no longer below the run."""
    left = jobs(mark)
    try:
        return [line.startswith("sleep ") and parent_of(job) not in left for job, line in left.items()] == [True]
    except OSError:
        return False  # One ended meanwhile.


@as_root
@pytest.mark.parametrize("ending", ["success", "interrupt"])
def test_what_a_run_that_ended_by_itself_started_to_outlive_it_is_left_running(user, sandbox, ending):
    # Where no qob of another build, sweeping beside the test, can take what the run left.
    namespace = Namespace(user)
    site = user.root / "site"
    site.mkdir()
    (site / "sitecustomize.py").write_text(OUTLIVING)
    started, mark = user.work / "outliving", uuid.uuid4().hex
    variables = {"PYTHONPATH": site, "OUTLIVING_STARTED": started, "OUTLIVING_MARK": mark}
    run = namespace.start(user, user.executable, *INSTALL, environment=variables)
    wait_until(lambda: handed_over(mark))
    try:
        if ending == "success":
            run.finish().check()
        else:
            os.kill(namespace.started_below(run), signal.SIGTERM)
            assert run.end_code() == -signal.SIGTERM
        [outliving] = jobs(mark)
        assert b"QOB_WORK_OF_RECORDED_RUN=" in Path(f"/proc/{outliving}/environ").read_bytes()

        sweep(namespace, user)

        assert list(jobs(mark)) == [outliving]
    finally:
        for job in jobs(mark):
            os.kill(job, signal.SIGKILL)


# Starts the command under the mark of a dead run of the namespace, one that no process there has the id of. (nsenter
# would stop when its child stops, and so never see the child end after a sweep has stopped it.)
UNDER_A_DEAD_RUN = 'QOB_WORK_OF_RECORDED_RUN="$(stat -Lc %i /proc/self/ns/pid):99999:1" "$@" &'


class DeadRunsWork(Namespace):
    """A command started as the work of a run of `user` that died, in a namespace of its own. The run began as a run
    does, with its record."""

    def __init__(self, user, *command, environment=None):
        super().__init__(user, UNDER_A_DEAD_RUN, *user.launcher, *command, environment=environment)
        self.mark = f"{self.inode}:99999:1"
        user.record_run(self.mark)
        self.process = wait_until(lambda: next(children_of(self.first), None))

    def beside(self, *command):
        """The command, to be run in the same namespace."""
        return ("nsenter", f"--target={self.first}", "--pid", "--mount", *command)

    def has_ended(self):
        return has_ended(self.process)


@as_root
def test_the_users_command_under_the_mark_of_a_dead_run_outlives_what_ends_that_run(user):
    user.qob("install", "-n", "true").check()
    mark = uuid.uuid4().hex
    work = DeadRunsWork(user, user.executable, "run", JOBS.format(mark) + "; wait")
    work.starter.wait_for("started")
    try:
        user.run(*work.beside(user.executable, "remove", "v5.4.1")).check()

        # That qob is the dead run's work; what it started for the user is not.
        assert work.has_ended()
        assert len(jobs(mark)) == 2
    finally:
        for job in jobs(mark):
            os.kill(job, signal.SIGKILL)


# Starts itself again and again, as a script starts its commands: in each start there is a moment when the new
# program has no environment yet.
STARTS_ITSELF = '#!/bin/sh\nexec "$0"\n'


@as_root
def test_a_dead_runs_program_is_ended_even_in_the_moment_that_it_starts_another(user):
    again = user.work / "again"
    again.write_text(STARTS_ITSELF)
    again.chmod(0o755)
    for _ in range(40):
        work = DeadRunsWork(user, again)
        user.run(*work.beside(user.executable, "remove", "v5.4.1")).check(1)
        assert work.has_ended()
        work.starter.kill()


@pytest.mark.parametrize("binary", ["another copy", "replaced in place"])
def test_a_live_runs_child_before_its_program_is_left_to_it_whichever_qob_started_it(user, tmp_path, binary):
    copy = tmp_path / "elsewhere" / "qob"
    copy.parent.mkdir()
    shutil.copy2(user.executable, copy)
    held = user.work / "held"
    holding = {
        "LD_PRELOAD": places.built(user.build / "tests" / "libheld_calls_probe.so"),
        "HELD_START_PROGRAM": "python3",
        "HELD_MARK": held,
    }
    run = user.start(copy, *INSTALL, environment=holding)
    wait_until(lambda: held.exists() and held.read_text() != "")
    child = int(held.read_text())
    if binary == "replaced in place":
        shutil.copy2(user.executable, copy.with_name("qob.new"))
        os.replace(copy.with_name("qob.new"), copy)

    user.qob(*SWEEP).check(1)

    assert "(qob:" in Path(f"/proc/{child}/stat").read_text()  # Still before its program.
    held.write_text("")
    run.finish().check()


@as_root
def test_a_run_that_a_sweep_takes_goes_with_its_own_work_in_the_same_sweep(user, sandbox):
    sandbox.keep_tools("compiler")
    sandbox.inject(PIP, Stall(in_body=True), times=1)
    mark = uuid.uuid4().hex
    work = DeadRunsWork(user, user.executable, *INSTALL, environment={"QOB_RUN_MARK": mark})
    sandbox.wait_for_request(PIP)
    [pip] = [process for process, line in programs_of_the_run(mark).items() if " pip install " in line]
    # Again: the run took the record away as it swept at its start, since no process of that run was left then.
    user.record_run(work.mark)
    [records] = user.run_records
    assert len(list(records.rglob("*:*:*"))) == 2

    sweep(work, user)

    assert work.has_ended()
    assert has_ended(pip)
    assert list(records.rglob("*:*:*")) == []


# Becomes, as the first program of the run's own work in Python, one that no mark ties to the run, and says so.
LOSES_ITS_MARK = """\
import ctypes, os, time
from pathlib import Path
if "QOB_WORK_OF_RECORDED_RUN" in os.environ:
    try:
        said = os.open(os.environ["LOSING_SAID"], os.O_CREAT | os.O_EXCL | os.O_WRONLY)
    except FileExistsError:
        pass
    else:
        losing = os.environ["LOSING"]
        if losing == "an empty environment":
            os.write(said, str(os.getpid()).encode())
            os.execv("/usr/bin/env", ["env", "-i", "/bin/sleep", "600"])
        if losing == "its environment overwritten":
            fields = Path("/proc/self/stat").read_text().rpartition(")")[2].split()
            start, end = int(fields[-3]), int(fields[-2])
            with open("/proc/self/mem", "r+b", buffering=0) as memory:
                memory.seek(start)
                memory.write(b"x" * (end - start - 1))
        if losing == "an unreadable environment":
            ctypes.CDLL(None).prctl(4, 0)
        os.write(said, str(os.getpid()).encode())
        time.sleep(600)
"""

LOSING = [
    ("this user", "an empty environment"),
    ("user 65534", "an empty environment"),
    ("user 65534", "its environment overwritten"),
    # Only a user with the right to trace any process could read it then.
    ("user 65534", "an unreadable environment"),
]


@as_root
@pytest.mark.parametrize("owner, losing", LOSING)
def test_a_killed_runs_own_child_that_lost_the_runs_mark_is_ended_by_the_next_sweep(user, request, owner, losing):
    runner = request.getfixturevalue("nobody") if owner == "user 65534" else user
    site = runner.root / "site"
    site.mkdir()
    (site / "sitecustomize.py").write_text(LOSES_ITS_MARK)
    said = runner.work / "said"
    if owner == "user 65534":
        subprocess.run(["chown", "-R", "65534:65534", site], check=True)
    run = runner.start(
        runner.executable, *INSTALL, environment={"PYTHONPATH": site, "LOSING": losing, "LOSING_SAID": said}
    )
    run.executable = runner.executable
    child = int(wait_until(lambda: said.exists() and said.read_text()))
    wait_until(lambda: b"sleep" in Path(f"/proc/{child}/cmdline").read_bytes() or losing != "an empty environment")
    assert parent_of(child) == run.pid

    for keeper in keepers_of(run):
        os.kill(keeper, signal.SIGKILL)
    run.signal(signal.SIGKILL)
    assert run.end_code() == -signal.SIGKILL
    wait_until(lambda: is_stopped(child))

    runner.qob(*SWEEP).check(1)

    assert has_ended(child)
