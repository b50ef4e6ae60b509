"""What a sweep of dead runs takes, by the records that each run keeps of its beginning until its end, and what it must
leave: whatever a run that ended meant to outlive it, processes that took a dead run's id, the user's own programs and
other users' processes. Each test sweeps in a PID namespace of its own, so that it ends nothing of the tests beside it."""

import json
import os
import shlex
import signal
import statistics
import time
import uuid
from pathlib import Path
from typing import NamedTuple

import pytest

from harness import places, wait_until
from harness.namespace import Namespace, children_of
from test_dead_runs import OUTLIVING, DeadRunsWork, as_root, handed_over, has_ended, state_of
from test_process_ends import jobs
from test_stops import INSTALL, living

pytestmark = as_root

# Sweeps, and fails after that: no such version is installed.
SWEEP = ("remove", "v0.0.0")


def sweep(namespace, user):
    namespace.run(user, user.executable, *SWEEP).check(1)


# A /dev/shm of the namespace's own, where one is needed.
OWN_SHM = "mount -t tmpfs -o mode=1777 tmpfs /dev/shm"


class Situation(NamedTuple):
    before: str = ""  # Run in the namespace before the run.
    after: str = ""  # Run there after it, before the commands that sweep.
    other_user: bool = False  # The program that outlives the run becomes user 65534's, and that user sweeps.
    spanning: bool = False  # A sweep that began while the run lived goes on once it has ended.


SITUATIONS = {
    "/dev/shm as it is": Situation(),
    "/dev/shm made first by another user": Situation(
        f"{OWN_SHM} && install -d -m 0700 -o 65534 -g 65534 /dev/shm/qob-ended-runs-{os.geteuid()}"
    ),
    "/dev/shm read-only": Situation("mount -t tmpfs -o ro tmpfs /dev/shm"),
    # Without room or inodes, so that not even an empty file can be made.
    "/dev/shm full": Situation(
        "mount -t tmpfs -o size=4k,nr_inodes=3 tmpfs /dev/shm && touch /dev/shm/a /dev/shm/b /dev/shm/c 2>/dev/null; "
        "head -c 1M /dev/zero 2>/dev/null | tee /dev/shm/a > /dev/null 2>&1"
    ),
    "/dev/shm new after the run": Situation(after=OWN_SHM),
    "a sweep spanning the run's end": Situation(spanning=True),
    "another user's program": Situation(other_user=True),
}

# Each sweeps first: an installation of a version that the sandbox lacks, a repair of an installation that is not there,
# and a removal.
LATER = [("install", "-n", "true", "-i", "v0.0.0"), ("fix", "-p", "/nowhere"), ("remove", "v5.4.1")]

AS_NOBODY = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups"


@pytest.mark.parametrize("situation", SITUATIONS)
def test_what_a_finished_run_started_to_outlive_it_is_not_taken_for_a_dead_runs_work(user, request, situation):
    facts = SITUATIONS[situation]
    namespace = Namespace(user, facts.before)
    site = user.root / "site"
    site.mkdir()
    (site / "sitecustomize.py").write_text(OUTLIVING)
    started, mark = user.work / "outliving", uuid.uuid4().hex
    variables = {"PYTHONPATH": site, "OUTLIVING_STARTED": started, "OUTLIVING_MARK": mark}
    if facts.other_user:
        variables["OUTLIVING_AS"] = AS_NOBODY
    run = namespace.start(user, user.executable, *INSTALL, environment=variables)
    wait_until(lambda: handed_over(mark))
    [outliving] = jobs(mark)
    if facts.spanning:
        sweeping, held = sweep_held_at_its_look_at(namespace.started_below(run), namespace, user)
    try:
        run.finish().check()
        if facts.spanning:
            held.write_text("")
            sweeping.finish().check(1)
        if facts.after:
            namespace.run(user, "sh", "-c", facts.after).check()

        sweeper = request.getfixturevalue("nobody") if facts.other_user else user
        for command in LATER:
            namespace.run(sweeper, sweeper.executable, *command)

        assert list(jobs(mark)) == [outliving]
    finally:
        for job in jobs(mark):
            os.kill(job, signal.SIGKILL)


def sweep_held_at_its_look_at(run, namespace, user):
    """A sweep that waits as it first looks whether the run still lives, until the hold is let go, with the hold."""
    inside = Path(f"/proc/{run}/status").read_text().partition("NSpid:")[2].split("\n")[0].split()[-1]
    held = user.work / "held"
    holding = {
        "LD_PRELOAD": places.built(user.build / "tests" / "libheld_calls_probe.so"),
        "HELD_OPENING": f"/proc/{inside}/stat",
        "HELD_MARK": held,
    }
    sweeping = namespace.start(user, user.executable, *SWEEP, environment=holding)
    wait_until(lambda: held.exists() and held.read_text() != "")
    return sweeping, held


# Waits with each step for the sweep to come to a moment that the probe holds, and acts within a fraction of a
# millisecond, so that the process that takes the id of the dead run's starts within the same tick of the clock as that
# one did: the start time in /proc, in ticks, is then the same for both. It says whether that came about, and whether
# the new process was left alone.
TAKES_THE_ID = r"""
import json, os, signal, sys, time
from pathlib import Path

taken, mark, listing, handle, swept, outcome, *as_user = sys.argv[1:]
taken = int(taken)
listing, handle, swept, outcome = map(Path, (listing, handle, swept, outcome))

def wait(check):
    deadline = time.monotonic() + 60
    while not check():
        if time.monotonic() > deadline:
            sys.exit("the sweep never came")
        time.sleep(0.00005)

def held(mark):
    try:
        return mark.read_text() != ""
    except FileNotFoundError:
        return False

def start(command, environment):
    Path("/proc/sys/kernel/ns_last_pid").write_text(str(taken - 1))
    assert os.posix_spawn(command[0], command, environment) == taken

def proc(name):
    return Path(f"/proc/{taken}/{name}").read_bytes()

def tick():
    return proc("stat").rpartition(b")")[2].split()[19]

wait(lambda: held(listing))
wait(lambda: time.clock_gettime_ns(time.CLOCK_BOOTTIME) % 10_000_000 < 200_000)  # Just after a tick.
start(["/bin/sleep", "600"], {"QOB_WORK_OF_RECORDED_RUN": mark})
wait(lambda: mark.encode() in proc("environ"))
dead_runs = tick()
listing.write_text("")
wait(lambda: held(handle))
os.kill(taken, signal.SIGKILL)
os.waitpid(taken, 0)
start([*as_user, "/bin/sleep", "600"], {"TOOK_THE_ID": "1"})
wait(lambda: proc("cmdline").startswith(b"/bin/sleep"))
same_tick = tick() == dead_runs
handle.write_text("")
wait(swept.exists)
ended, status = os.waitpid(taken, os.WNOHANG | os.WUNTRACED)
state = proc("stat").rpartition(b")")[2].split()[0].decode() if ended == 0 else f"ended with status {status}"
outcome.write_text(json.dumps({"same tick": same_tick, "state": state}))
if ended == 0:
    os.kill(taken, signal.SIGKILL)
"""

TAKEN_ID = 5000


@pytest.mark.parametrize("owner", ["this user", "user 65534"])
def test_a_process_that_took_a_dead_runs_id_while_a_sweep_looked_at_it_is_not_signalled(user, owner):
    as_user = AS_NOBODY.split() if owner == "user 65534" else []
    probe = places.built(user.build / "tests" / "libheld_calls_probe.so")
    # Under load the steps may take longer than a tick now and then.
    for attempt in range(5):
        folder = user.work / f"attempt-{attempt}"
        folder.mkdir()
        listing, handle, swept, outcome = (folder / name for name in ("listing", "handle", "swept", "outcome"))
        namespace = Namespace(user)
        mark = f"{namespace.inode}:99999:1"
        user.record_run(mark)
        arguments = (TAKEN_ID, mark, listing, handle, swept, outcome, *as_user)
        taker = namespace.start(user, "python3", "-c", TAKES_THE_ID, *arguments)
        holding = {
            "LD_PRELOAD": probe,
            "HELD_PROCESS_LISTING": listing,
            "HELD_HANDLE_ON": TAKEN_ID,
            "HELD_HANDLE_MARK": handle,
        }
        namespace.run(user, user.executable, *SWEEP, environment=holding).check(1)
        swept.write_text("")
        taker.finish().check()
        found = json.loads(outcome.read_text())
        if found["same tick"]:
            assert found["state"] in ("S", "R")
            return
    pytest.fail("no process took the id within the tick that the dead run's process had started in")


# Each stands for a program of a dead run's work that lost the run's mark, below the stopped pip that started it. It
# says when it is ready, and then waits.
READY = "print('ready', flush=True); import time; time.sleep(600)"
# As setproctitle does: the memory that /proc shows as the environment now holds something else.
OVERWRITES_ITS_ENVIRONMENT = """\
from pathlib import Path
fields = Path("/proc/self/stat").read_text().rpartition(")")[2].split()
start, end = int(fields[-3]), int(fields[-2])
with open("/proc/self/mem", "r+b", buffering=0) as memory:
    memory.seek(start)
    memory.write(b"x" * (end - start - 1))
"""
LOSING_THE_MARK = {
    "an empty environment": f"env -i python3 -c {shlex.quote(READY)}",
    "its mark dropped": f"env -u QOB_WORK_OF_RECORDED_RUN python3 -c {shlex.quote(READY)}",
    "its environment overwritten": f"python3 -c {shlex.quote(OVERWRITES_ITS_ENVIRONMENT + READY)}",
    # As ssh-agent does: only a user with the right to trace any process could read it then.
    "an unreadable environment": f"python3 -c {shlex.quote('import ctypes; ctypes.CDLL(None).prctl(4, 0); ' + READY)}",
}


@pytest.mark.parametrize("losing", LOSING_THE_MARK)
def test_a_dead_runs_program_that_lost_the_runs_mark_ends_with_the_program_that_started_it(nobody, losing):
    # Not root, which could read any environment.
    work = DeadRunsWork(nobody, "sh", "-c", f"{LOSING_THE_MARK[losing]} & kill -STOP $$")
    work.starter.wait_for("ready")
    [program] = children_of(work.process)

    sweep(work, nobody)

    assert work.has_ended()
    assert has_ended(program)


STARTING = """\
import ctypes, os, time
ctypes.CDLL(None).prctl(15, b"qob: starting")
os.close(os.pipe()[0])
print("started", flush=True)
time.sleep(600)
"""


@pytest.mark.parametrize("sweeper", ["another home", "a dead run's own"])
def test_the_users_program_that_calls_itself_a_starting_child_is_not_taken_for_one(user, neighbour, sweeper):
    user.qob("install", "-n", "true").check()
    program = user.work / f"starting-{uuid.uuid4().hex}.py"
    program.write_text(STARTING)
    namespace = DeadRunsWork(user, "sleep", "600") if sweeper == "a dead run's own" else Namespace(user)
    command = namespace.start(user, user.executable, "run", f"python3 {program}")
    command.wait_for("started")
    [named] = [process for process, line in living("cmdline", program.name).items() if line.startswith("python3 ")]

    sweep(namespace, user if sweeper == "a dead run's own" else neighbour)

    if sweeper == "a dead run's own":
        assert namespace.has_ended()
    assert state_of(named) == "S"


def median_duration(namespace, user, *arguments, times=5):
    durations = []
    for _ in range(times):
        began = time.monotonic()
        namespace.run(user, user.executable, *arguments)
        durations.append(time.monotonic() - began)
    return statistics.median(durations)


def test_a_process_without_environment_costs_a_sweep_without_dead_runs_nothing(user):
    namespace = Namespace(user)
    without = median_duration(namespace, user, *SWEEP)
    bare = namespace.started_below(namespace.start(user, "env", "-i", "sleep", "600"))
    wait_until(lambda: Path(f"/proc/{bare}/cmdline").read_bytes().startswith(b"sleep\0"))
    assert Path(f"/proc/{bare}/environ").read_bytes() == b""

    assert median_duration(namespace, user, *SWEEP) - without < 0.1


# Starts the given count of idle programs, and waits with them.
IDLE = """\
import os, sys, time
for _ in range(int(sys.argv[1])):
    os.posix_spawn("/bin/sleep", ["sleep", "600"], {"IDLE": "1"})
print("started", flush=True)
time.sleep(600)
"""


def test_a_sweep_without_dead_runs_costs_little_among_many_processes(user):
    namespace = Namespace(user)
    idle = namespace.start(user, "python3", "-c", IDLE, "2000")
    idle.wait_for("started")

    assert median_duration(namespace, user, *SWEEP) < 2 * median_duration(namespace, user, "list")


# Starts short programs one after another, as a build does. `subprocess` waits inside `vfork` with each start.
STARTING_AGAIN_AND_AGAIN = """\
import os, subprocess
while True:
    subprocess.run(["true"], env=os.environ)
"""


def test_a_dead_runs_program_caught_as_it_starts_another_holds_no_sweep_for_long(user):
    # Held in the moment between the start and the program, until it is ended: the parent waits meanwhile, and cannot
    # stop.
    held = user.work / "held"
    holding = {
        "LD_PRELOAD": places.built(user.build / "tests" / "libheld_calls_probe.so"),
        "HELD_START_PROGRAM": "/true",
        "HELD_MARK": held,
    }
    work = DeadRunsWork(user, "python3", "-c", STARTING_AGAIN_AND_AGAIN, environment=holding)
    wait_until(lambda: held.exists() and held.read_text() != "")
    [starting] = children_of(work.process)
    began = time.monotonic()

    sweep(work, user)

    took = time.monotonic() - began
    assert took < 1.5
    assert work.has_ended()
    assert has_ended(starting)


def test_killed_runs_leave_nothing_in_the_temporary_folder_once_later_runs_have_run(user, sandbox):
    sandbox.keep_tools("compiler")
    namespace = Namespace(user)
    for seconds in (0.5, 2.5):
        starter = namespace.start(user, user.executable, *INSTALL)
        qob = wait_until(lambda: next((p for p in children_of(starter.pid) if is_qob(p, user)), None))
        time.sleep(seconds)
        # As `pkill -9 qob` does, the keeper first, so that it cannot end the children itself.
        for keeper in [process for process in children_of(qob) if is_qob(process, user)]:
            os.kill(keeper, signal.SIGKILL)
        os.kill(qob, signal.SIGKILL)
        starter.end_code()

    for _ in range(2):
        namespace.run(user, user.executable, *INSTALL).check()

    assert sorted(path.name for path in user.temporary.iterdir()) == []


def is_qob(process, user):
    try:
        return Path(f"/proc/{process}/exe").resolve() == Path(user.executable).resolve()
    except OSError:
        return False
