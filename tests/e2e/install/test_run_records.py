"""What a sweep of dead runs takes, by the records that each run keeps of its beginning until its end, and what it must
leave: whatever a run that ended meant to outlive it, processes that took a dead run's id, the user's own programs and
other users' processes. Each test sweeps in a PID namespace of its own, so that it ends nothing of the tests beside it."""

import contextlib
import json
import math
import os
import resource
import shlex
import shutil
import signal
import time
import uuid
from pathlib import Path
from typing import NamedTuple

import pytest

from harness import places, wait_until
from harness.namespace import Namespace, children_of, parent_of
from test_dead_runs import SWEEP, OUTLIVING, DeadRunsWork, as_root, handed_over, has_ended, state_of, sweep
from test_process_ends import jobs, started_at
from test_stops import INSTALL, living

pytestmark = as_root


class Situation(NamedTuple):
    other_user: bool = False  # The program that outlives the run becomes user 65534's, and that user sweeps.
    spanning: bool = False  # A sweep that began while the run lived goes on once it has ended.


SITUATIONS = {
    "this user's program": Situation(),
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
    namespace = Namespace(user)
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

        sweeper = request.getfixturevalue("nobody") if facts.other_user else user
        for command in LATER:
            namespace.run(sweeper, sweeper.executable, *command)

        assert list(jobs(mark)) == [outliving]
    finally:
        for job in jobs(mark):
            os.kill(job, signal.SIGKILL)


def id_inside(process):
    """The id of the process in the namespace of its own."""
    return Path(f"/proc/{process}/status").read_text().partition("NSpid:")[2].split("\n")[0].split()[-1]


def sweep_held_at_its_look_at(run, namespace, user):
    """A sweep that waits as it first looks whether the run still lives, until the hold is let go, with the hold."""
    inside = id_inside(run)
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
# one did: the start time in /proc, in ticks, is then the same for both. The sweep has judged the old one by then, and
# is about to stop it. It says whether that came about, and whether the new process was left alone.
TAKES_THE_ID = r"""
import json, os, signal, sys, time
from pathlib import Path

taken, mark, listing, stopping, swept, outcome, *as_user = sys.argv[1:]
taken = int(taken)
listing, stopping, swept, outcome = map(Path, (listing, stopping, swept, outcome))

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
    # Without the test's pipes, which it would otherwise keep from their end, stopped.
    quiet = [(os.POSIX_SPAWN_OPEN, stream, "/dev/null", os.O_RDWR, 0) for stream in (0, 1, 2)]
    assert os.posix_spawn(command[0], command, environment, file_actions=quiet) == taken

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
wait(lambda: held(stopping))
os.kill(taken, signal.SIGKILL)
os.waitpid(taken, 0)
start([*as_user, "/bin/sleep", "600"], {"TOOK_THE_ID": "1"})
wait(lambda: proc("cmdline").startswith(b"/bin/sleep"))
same_tick = tick() == dead_runs
stopping.write_text("")
wait(swept.exists)
ended, status = os.waitpid(taken, os.WNOHANG | os.WUNTRACED)
state = proc("stat").rpartition(b")")[2].split()[0].decode() if ended == 0 else f"ended with status {status}"
outcome.write_text(json.dumps({"same tick": same_tick, "state": state}))
if ended == 0 or os.WIFSTOPPED(status):
    os.kill(taken, signal.SIGKILL)
"""

TAKEN_ID = 5000
SET_UPS = 100


@pytest.mark.parametrize("owner", ["this user", "user 65534"])
def test_a_process_that_took_a_dead_runs_id_while_a_sweep_looked_at_it_is_not_signalled(user, owner):
    as_user = AS_NOBODY.split() if owner == "user 65534" else []
    probe = places.built(user.build / "tests" / "libheld_calls_probe.so")
    # Under load the steps take longer than a tick now and then: the set-up is tried again until it comes about, and
    # a machine that is too busy for it does not get to say whether qob is right.
    for attempt in range(SET_UPS):
        folder = user.work / f"attempt-{attempt}"
        folder.mkdir()
        listing, stopping, swept, outcome = (folder / name for name in ("listing", "stopping", "swept", "outcome"))
        namespace = Namespace(user)
        mark = f"{namespace.inode}:99999:1"
        user.record_run(mark)
        arguments = (TAKEN_ID, mark, listing, stopping, swept, outcome, *as_user)
        taker = namespace.start(user, "python3", "-c", TAKES_THE_ID, *arguments)
        holding = {
            "LD_PRELOAD": probe,
            "HELD_PROCESS_LISTING": listing,
            "HELD_SIGNAL": signal.SIGSTOP,
            "HELD_SIGNAL_MARK": stopping,
        }
        namespace.run(user, user.executable, *SWEEP, environment=holding).check(1)
        swept.write_text("")
        taker.finish().check()
        found = json.loads(outcome.read_text())
        if found["same tick"]:
            assert found["state"] in ("S", "R")
            return
    pytest.skip(f"in {SET_UPS} tries, no process took the id within the tick that the dead run's process started in")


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


def test_the_users_program_that_calls_itself_a_starting_child_is_not_taken_for_one(user):
    user.qob("install", "-n", "true").check()
    program = user.work / f"starting-{uuid.uuid4().hex}.py"
    program.write_text(STARTING)
    work = DeadRunsWork(user, "sleep", "600")
    command = work.start(user, user.executable, "run", f"python3 {program}")
    command.wait_for("started")
    [named] = [process for process, line in living("cmdline", program.name).items() if line.startswith("python3 ")]

    sweep(work, user)

    assert work.has_ended()
    assert state_of(named) == "S"


# As a dead run's program, of this user's or another's.
OTHER_USERS = "setpriv --reuid=65534 --regid=65534 --clear-groups sleep 600"


def test_another_users_process_with_the_mark_of_a_dead_run_of_this_user_is_never_signalled(user):
    work = DeadRunsWork(user, "sh", "-c", f"{OTHER_USERS} & exec sleep 600")
    theirs = wait_until(lambda: next(children_of(work.process), None))
    wait_until(lambda: Path(f"/proc/{theirs}/cmdline").read_bytes().startswith(b"sleep\0"))
    signals = user.work / "signals"
    logging = {"LD_PRELOAD": places.built(user.build / "tests" / "libheld_calls_probe.so"), "HELD_SIGNALS_LOG": signals}

    work.run(user, user.executable, *SWEEP, environment=logging).check(1)

    assert work.has_ended()
    # Root's sweep could stop it and let it go on, which would leave no trace in its state.
    signalled = {line.split()[0] for line in signals.read_text().splitlines()}
    assert id_inside(work.process) in signalled
    assert id_inside(theirs) not in signalled


def test_a_sweep_stops_all_that_it_takes_before_it_kills_any(user):
    work = DeadRunsWork(user, "sh", "-c", "sleep 600 & sleep 600 & wait")
    wait_until(lambda: len(programs_below(work.process)) == 2)
    killing = user.work / "killing"
    holding = {
        "LD_PRELOAD": places.built(user.build / "tests" / "libheld_calls_probe.so"),
        "HELD_SIGNAL": signal.SIGKILL,
        "HELD_SIGNAL_MARK": killing,
    }
    sweeping = work.start(user, user.executable, *SWEEP, environment=holding)
    wait_until(lambda: killing.exists() and killing.read_text() != "")
    # Running, one would start another program in the moment before it is killed, which no sweep would then end.
    states = [state_of(process) for process in [work.process, *programs_below(work.process)]]
    killing.write_text("")

    sweeping.finish().check(1)
    assert states == ["T", "T", "T"]
    assert work.has_ended()


def processor_time_of_children():
    """Of the children that have ended and were waited for, theirs included."""
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime


class Took(NamedTuple):
    seconds: float
    processor_seconds: float

    def __str__(self):
        return f"{self.seconds:.2f} s ({self.processor_seconds:.2f} s of processor time)"


def took(namespace, user, *command, code):
    """What the command took, run in the namespace, where it ends with `code`."""
    began, used = time.monotonic(), processor_time_of_children()
    namespace.run(user, *command).check(code)
    return Took(time.monotonic() - began, processor_time_of_children() - used)


def least_in_turns(*turns, times=5):
    """The least of what each turn took, the turns taken in turn, so that a busy moment of the machine weighs on each
    alike: it only ever lengthens a run."""
    least = [Took(math.inf, math.inf)] * len(turns)
    for _ in range(times):
        for index, turn in enumerate(turns):
            this = turn()
            least[index] = Took(*map(min, least[index], this))
    return least


def beside_a_live_run(user):
    """A namespace whose first program stands for a run that lives, with its record: a sweep there has records to read,
    and none of them is a dead run's."""
    namespace = Namespace(user)
    user.record_run(f"{namespace.inode}:1:{started_at(namespace.first)}")
    return namespace


def test_a_sweep_without_dead_runs_looks_at_no_process_not_even_at_one_without_environment(user):
    namespace = beside_a_live_run(user)
    bare = namespace.started_below(namespace.start(user, "env", "-i", "sleep", "600"))
    wait_until(lambda: Path(f"/proc/{bare}/cmdline").read_bytes().startswith(b"sleep\0"))
    assert Path(f"/proc/{bare}/environ").read_bytes() == b""
    # Where a sweep looks, it looks again for a while at a process whose environment reads empty.
    listing = user.work / "listing"
    holding = {
        "LD_PRELOAD": places.built(user.build / "tests" / "libheld_calls_probe.so"),
        "HELD_PROCESS_LISTING": listing,
    }

    sweeping = namespace.start(user, user.executable, *SWEEP, environment=holding)
    wait_until(lambda: listing.exists() or not sweeping.is_running())
    listed = listing.exists()
    listing.write_text("")

    sweeping.finish().check(1)
    assert not listed


# Starts the given count of idle programs, and waits with them.
IDLE = """\
import os, sys, time
for _ in range(int(sys.argv[1])):
    os.posix_spawn("/bin/sleep", ["sleep", "600"], {"IDLE": "1"})
print("started", flush=True)
time.sleep(600)
"""


def test_a_sweep_without_dead_runs_costs_little_among_many_processes(user):
    namespace = beside_a_live_run(user)
    idle = namespace.start(user, "python3", "-c", IDLE, "2000")
    idle.wait_for("started")

    sweep, listing = least_in_turns(
        lambda: took(namespace, user, user.executable, *SWEEP, code=1),
        lambda: took(namespace, user, user.executable, "list", code=0),
    )
    assert sweep.processor_seconds < 2 * listing.processor_seconds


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


def test_killed_runs_leave_nothing_in_the_temporary_folder_once_a_later_run_has_swept(user, sandbox):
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

    sweep(namespace, user)

    assert sorted(path.name for path in user.temporary.iterdir()) == []


def is_qob(process, user):
    try:
        return Path(f"/proc/{process}/exe").resolve() == Path(user.executable).resolve()
    except OSError:
        return False


# Starts a program without an environment, and then its first thread ends while another runs on.
FIRST_THREAD_ENDS = """\
import ctypes, os, threading, time
os.posix_spawn("/bin/sleep", ["sleep", "600"], {})
threading.Thread(target=time.sleep, args=(600,)).start()
ctypes.CDLL(None).syscall(60, 0)
"""


@pytest.mark.parametrize("owner", ["this user", "user 65534"])
def test_a_dead_runs_program_whose_first_thread_has_ended_ends_with_what_it_started(user, nobody, owner):
    sweeper = user if owner == "this user" else nobody
    work = DeadRunsWork(sweeper, "python3", "-c", FIRST_THREAD_ENDS)
    wait_until(lambda: state_of(work.process) == "Z")
    [started] = children_of(work.process)

    sweep(work, sweeper)

    threads = Path(f"/proc/{work.process}/task").iterdir()
    assert all(has_ended(f"{work.process}/task/{thread.name}") for thread in threads)
    assert has_ended(started)
    [records] = sweeper.run_records
    assert list(records.rglob(work.mark)) == []


# Waits for a word, and then becomes a program that runs as root.
BECOMES_ROOTS = 'read word < "$1" && exec "$2" 600'


def test_a_dead_runs_program_that_became_another_users_after_the_look_is_not_left_stopped(nobody):
    roots = nobody.work / "roots-sleep"
    shutil.copy2("/bin/sleep", roots)
    roots.chmod(0o4755)
    word = nobody.work / "word"
    os.mkfifo(word)
    os.chown(word, 65534, 65534)
    stopping = nobody.work / "stopping"
    holding = {
        "LD_PRELOAD": places.built(nobody.build / "tests" / "libheld_calls_probe.so"),
        "HELD_SIGNAL": signal.SIGSTOP,
        "HELD_SIGNAL_MARK": stopping,
    }
    work = DeadRunsWork(nobody, "sh", "-c", BECOMES_ROOTS, "sh", word, roots)
    sweeping = work.start(nobody, nobody.executable, *SWEEP, environment=holding)
    wait_until(lambda: stopping.exists() and stopping.read_text() != "")
    word.write_text("now\n")
    wait_until(lambda: "\nUid:\t65534\t0\t" in Path(f"/proc/{work.process}/status").read_text())
    stopping.write_text("")

    sweeping.finish().check(1)

    assert state_of(work.process) == "S"
    os.kill(work.process, signal.SIGKILL)


# Starts 1,500 programs that carry the mark that it has, and waits with them. Of those in the middle, each starts one
# that carries none once all have started, so that the first ones of those get ids beyond all the others.
MANY = """\
import os, time
reading, writing = os.pipe()
for number in range(1500):
    if 700 <= number < 1100:
        starting = ["sh", "-c", "read word; env -i sleep 600 & wait"]
        os.posix_spawn("/bin/sh", starting, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, reading, 0)])
    else:
        os.posix_spawn("/bin/sleep", ["sleep", "600"], os.environ)
os.write(writing, b"go\\n" * 400)
print("started", flush=True)
time.sleep(600)
"""


def hard_descriptor_limit():
    return resource.getrlimit(resource.RLIMIT_NOFILE)[1]


def programs_below(process):
    """From one reading of /proc."""
    children = {}
    for folder in Path("/proc").iterdir():
        with contextlib.suppress(OSError, ValueError):  # Ended meanwhile, or no process.
            children.setdefault(parent_of(folder.name), []).append(int(folder.name))
    found, looking = [], [process]
    while looking:
        below = children.get(looking.pop(), [])
        found += below
        looking += below
    return found


@pytest.mark.parametrize("hard", ["the system's", "1,024"])
def test_a_dead_runs_many_programs_end_at_the_usual_limit_of_descriptors(user, hard):
    limit = f"--nofile=1024:{1024 if hard == '1,024' else hard_descriptor_limit()}"
    work = DeadRunsWork(user, "python3", "-c", MANY)
    work.starter.wait_for("started")
    wait_until(lambda: len(programs_below(work.process)) == 1900)
    [records] = user.run_records

    # Until one takes the record away, which it may only once nothing of the run is left.
    sweeps = []
    while any(records.rglob(work.mark)) and len(sweeps) < 5:
        sweeps.append(took(work, user, "prlimit", limit, user.executable, *SWEEP, code=1))

    print(f"sweeps with the limit {limit}: {', '.join(map(str, sweeps))}")
    assert [process for process in [work.process, *programs_below(work.first)] if not has_ended(process)] == []
    if hard == "the system's":
        assert len(sweeps) == 1
        # Some four times what it takes on a quiet machine, which no load has come near, and a small part of what a
        # sweep would take that looked at all processes again for each one.
        assert sweeps[0].processor_seconds < 3
        assert sweeps[0].seconds < 10


def assert_the_record_goes(work, user, said):
    """Once all of the run's work has ended. A sweep whose time ran out before it had seen every process, as on a busy
    machine that starts many, keeps the record and says so, and the next, finding nothing, drops it."""
    [records] = user.run_records
    if any(records.rglob(work.mark)):
        assert "the next run goes on with the rest" in said, said
        sweep(work, user)
    assert not any(records.rglob(work.mark))


# Each starts the next and waits for it, the given count of them down.
CHAIN = 'if [ "$1" -gt 1 ]; then sh -c "$0" "$0" $(($1 - 1)) & wait; else exec sleep 600; fi'


# Above 128 some of the chain is held by its folders, and the rest by id and start; at 128 and below, all of it.
@pytest.mark.parametrize("limit", [1024, 384, 128, 64])
def test_a_dead_runs_deep_chain_of_programs_ends_at_a_low_hard_limit_of_descriptors(nobody, limit):
    work = DeadRunsWork(nobody, "sh", "-c", CHAIN, CHAIN, "1200")
    wait_until(lambda: len(programs_below(work.process)) == 1199)

    swept = work.run(nobody, "prlimit", f"--nofile={limit}:{limit}", nobody.executable, *SWEEP).check(1)

    assert [process for process in [work.process, *programs_below(work.first)] if not has_ended(process)] == []
    assert_the_record_goes(work, nobody, swept.stderr)
    assert "Too few files" not in swept.stderr


def test_what_a_sweep_short_of_descriptors_can_neither_end_nor_hold_runs_on(nobody):
    work = DeadRunsWork(nobody, "sh", "-c", CHAIN, CHAIN, "1200")
    wait_until(lambda: len(programs_below(work.process)) == 1199)
    # As if every process had started in the tick that is now, so that none can be held by its id and start alone.
    still = {
        "LD_PRELOAD": str(places.built(nobody.build / "tests" / "libheld_calls_probe.so")),
        "HELD_BOOT_CLOCK_STILL": "1",
    }
    work.run(nobody, "prlimit", "--nofile=384:384", nobody.executable, *SWEEP, environment=still).check(1)

    assert [process for process in programs_below(work.first) if state_of(process) == "T"] == []
    assert any(nobody.run_records[0].rglob(work.mark))


def sweeps_until_ended(work, user, limit, most):
    """How many sweeps at the limit it took to end all of the run's work, or None after `most`; what each said. None
    of them leaves a process of the run stopped."""
    said = []
    for count in range(1, most + 1):
        said.append(work.run(user, "prlimit", f"--nofile={limit}:{limit}", user.executable, *SWEEP).check(1).stderr)
        assert [process for process in programs_below(work.first) if state_of(process) == "T"] == []
        if not [process for process in [work.process, *programs_below(work.first)] if not has_ended(process)]:
            return count, said
    return None, said


# Others of this user that a look at all processes reads as it reads the run's.
OTHERS = """\
import os, time
for _ in range(1000):
    os.posix_spawn("/bin/sleep", ["sleep", "600"], os.environ)
print("started", flush=True)
time.sleep(600)
"""


# Still deepening as the sweeps look, each link a moment after the one before, faster than a look at all processes:
# among a thousand others, the chain gains tens of links in each.
@pytest.mark.parametrize("limit", [1024, 64, 20])
def test_a_dead_runs_chain_that_forks_on_ends_within_a_few_sweeps_and_leaves_nothing_stopped(nobody, limit):
    work = DeadRunsWork(nobody, "sh", "-c", CHAIN, CHAIN, "4000")
    work.start(nobody, "python3", "-c", OTHERS).wait_for("started")
    wait_until(lambda: len(programs_below(work.process)) >= 300)

    sweeps, said = sweeps_until_ended(work, nobody, limit, 2)

    assert sweeps is not None, said
    assert_the_record_goes(work, nobody, said[-1])


# Forks its successor and exits, some hundreds of times a second, as the work of the dead run: whichever of the chain
# a look at all processes lists has mostly gone by the time that the look reads it, and its successor came after the
# listing. A reaper without the run's mark waits for each, so that the ended ones do not pile up and no parent that a
# sweep takes leads to the chain. Each of the chain inherits the end of a pipe that the reaper reads from, which tells
# at once whether any of them lives.
FORKS_AND_EXITS = """\
import ctypes, os, sys
ctypes.CDLL(None).prctl(36, 1)  # Takes in what its descendants leave.
reading, writing = os.pipe()
os.set_inheritable(writing, True)
chain = "import os, time\\nwhile True:\\n    time.sleep(0.002)\\n    if os.fork():\\n        os._exit(0)"
os.posix_spawn(sys.executable, [sys.executable, "-c", chain], dict(os.environ, QOB_WORK_OF_RECORDED_RUN=sys.argv[1]))
os.close(writing)
print("reading from", reading, flush=True)
while True:
    os.wait()
"""
WITHOUT_THE_MARK = 'mark=$QOB_WORK_OF_RECORDED_RUN; unset QOB_WORK_OF_RECORDED_RUN; exec python3 -c "$0" "$mark"'


def chain_of(work):
    """Whether any of the chain lives, asked of the pipe that it holds."""
    work.starter.wait_for("reading from")
    reading = int(work.starter.stdout().split("reading from ")[1].split()[0])
    pipe = os.open(f"/proc/{work.process}/fd/{reading}", os.O_RDONLY | os.O_NONBLOCK)

    def lives():
        try:
            return os.read(pipe, 1) != b""
        except BlockingIOError:
            return True

    return lives


def test_a_sweep_that_never_sees_all_processes_at_once_keeps_the_record_for_the_next(nobody):
    work = DeadRunsWork(nobody, "sleep", "600")
    [records] = nobody.run_records
    # A process starts in every look, so that none can tell that it saw every process.
    starting = {
        "LD_PRELOAD": str(places.built(nobody.build / "tests" / "libheld_calls_probe.so")),
        "HELD_START_AS_IDS_ARE_READ": "1",
    }

    swept = work.run(nobody, nobody.executable, *SWEEP, environment=starting).check(1)
    assert "faster than they were found; the next run goes on with the rest" in swept.stderr
    assert work.has_ended() and any(records.rglob(work.mark))

    sweep(work, nobody)
    assert not any(records.rglob(work.mark))


# At 9 a program that has just started cannot be held, and each of the chain has: the record stays.
@pytest.mark.parametrize("limit", [1024, 64, 9])
def test_a_dead_runs_program_that_forks_its_successor_and_exits_ends_before_its_record_goes(nobody, limit):
    work = DeadRunsWork(nobody, "sh", "-c", WITHOUT_THE_MARK, FORKS_AND_EXITS)
    work.start(nobody, "python3", "-c", OTHERS).wait_for("started")
    lives = chain_of(work)
    [records] = nobody.run_records

    said = []
    while any(records.rglob(work.mark)) and len(said) < 3:
        said.append(work.run(nobody, "prlimit", f"--nofile={limit}:{limit}", nobody.executable, *SWEEP).check(1).stderr)
        assert any(records.rglob(work.mark)) or not lives(), said
        assert [process for process in programs_below(work.process) if state_of(process) == "T"] == []

    print(f"sweeps with the limit {limit}: {len(said)}")
    assert not lives() or limit == 9, said


@pytest.mark.parametrize("limit", [4, 5])
def test_a_sweep_that_too_few_descriptors_leave_nothing_to_do_says_so(nobody, limit):
    work = DeadRunsWork(nobody, "sleep", "600")

    swept = work.run(nobody, "prlimit", f"--nofile={limit}:{limit}", nobody.executable, *SWEEP).check(1)

    assert f"With at most {limit} files open at once, what killed runs left is not looked for" in swept.stderr
    assert not work.has_ended()
    assert any(nobody.run_records[0].rglob(work.mark))
