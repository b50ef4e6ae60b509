"""How the programs of a run end when qob or its keeper dies, and when qob starts with a standard stream closed."""

import os
import resource
import shlex
import signal
import uuid
from pathlib import Path

import pytest

from harness import places, wait_until
from harness.namespace import parent_of
from harness.process import CONVERSATION
from sandbox import Stall
from test_stops import INSTALL, left_after_the_keeper, living, programs_of_the_run, stall

CLOSED = {"input": "<&-", "output": ">&-", "errors": "2>&-"}


@pytest.mark.parametrize("stream", CLOSED)
def test_a_closed_standard_stream_is_as_the_null_device(user, stream):
    closing = f'exec "$@" {CLOSED[stream]}'

    user.run("bash", "-c", closing, "bash", user.executable, "install", "-n", "true").check()
    user.run(
        "bash",
        "-c",
        closing,
        "bash",
        user.executable,
        "run",
        "sleep 1 && echo ran > ran",
    ).check()

    assert [entry["status"] for entry in user.installations()] == ["finished"]
    assert (user.work / "ran").read_text() == "ran\n"


def keepers_of(run):
    """The children of the run that are qob too: its keeper, and a child that has not yet become its program."""
    found = []
    for process in Path("/proc").iterdir():
        try:
            if parent_of(process.name) == run.pid and (process / "exe").resolve() == Path(run.executable).resolve():
                found.append(int(process.name))
        except (OSError, ValueError):
            pass  # Ended meanwhile, or no process.
    return found


def started(user, sandbox, moment, **options):
    sandbox.keep_tools("compiler")
    mark = uuid.uuid4().hex
    reaching = moment(user, sandbox, mark)
    next(reaching)
    run = user.start(user.executable, *INSTALL, environment={"QOB_RUN_MARK": mark}, **options)
    run.executable = user.executable
    next(reaching, None)
    return run, mark


def started_at(process):
    return int((Path("/proc") / str(process) / "stat").read_text().rpartition(")")[2].split()[19])


def kill_keeper(run):
    # The first child of all: a child that has not yet become its program may be beside it.
    keeper = min(keepers_of(run), key=started_at)
    os.kill(keeper, signal.SIGKILL)
    wait_until(lambda: keeper not in keepers_of(run))


def the_same_command_leaves_nothing_of(user, sandbox, mark):
    """Stopped or running, and whatever its process group and session."""
    sandbox.clear_faults()
    user.qob(*INSTALL).check()
    assert programs_of_the_run(mark) == {}
    assert [entry["status"] for entry in user.installations()] == ["finished"]


KEEPER_MOMENTS = {
    "fetch": stall("qev-orvik.git/git-upload-pack"),
    "tools": stall("/compiler-"),
    "pip": stall("/pypi/orvik-core/"),
}


@pytest.mark.parametrize("moment", KEEPER_MOMENTS)
def test_a_run_whose_keeper_is_killed_finishes(user, sandbox, moment):
    run, _ = started(user, sandbox, KEEPER_MOMENTS[moment])

    kill_keeper(run)
    sandbox.clear_faults()

    run.finish().check()
    assert [entry["status"] for entry in user.installations()] == ["finished"]
    assert "QEV-ORVIK v5.4.1" in user.qob("run", "orvik.py --version", "v5.4.1").check().stdout


def test_a_run_killed_after_its_keeper_leaves_nothing_once_the_same_command_has_run(user, sandbox):
    run, mark = started(user, sandbox, KEEPER_MOMENTS["fetch"])
    kill_keeper(run)
    sandbox.clear_faults()
    sandbox.inject("/pypi/orvik-core/", Stall(in_body=True))
    sandbox.wait_for_request("/pypi/orvik-core/")

    run.signal(signal.SIGKILL)

    assert run.end_code() == -signal.SIGKILL
    the_same_command_leaves_nothing_of(user, sandbox, mark)


# Held until the kill: a stalled transfer leaves the program that makes it waiting.
TOGETHER_MOMENTS = {
    "fetch": stall("qev-orvik.git/git-upload-pack"),
    "submodule": stall("radio.git/git-upload-pack"),
    "tools": stall("/compiler-"),
    "pip": stall("/pypi/orvik-core/"),
}


@pytest.mark.parametrize("session", [True, False], ids=["own session", "test's process group"])
@pytest.mark.parametrize("moment", TOGETHER_MOMENTS)
def test_qob_killed_with_its_keeper_leaves_nothing_once_the_same_command_has_run(user, sandbox, moment, session):
    run, mark = started(user, sandbox, TOGETHER_MOMENTS[moment], session=session)

    # As `pkill -9 qob` does, the keeper first, so that it cannot end the children itself.
    for keeper in keepers_of(run):
        os.kill(keeper, signal.SIGKILL)
    run.signal(signal.SIGKILL)

    assert run.end_code() == -signal.SIGKILL
    the_same_command_leaves_nothing_of(user, sandbox, mark)
    assert "QEV-ORVIK v5.4.1" in user.qob("run", "orvik.py --version", "v5.4.1").check().stdout


@pytest.mark.parametrize("keeper", ["alive", "killed with qob"])
def test_a_child_held_before_its_program_ends_with_a_killed_qob(user, sandbox, keeper):
    held = user.work / f"held-{uuid.uuid4().hex}"
    mark = uuid.uuid4().hex
    holding = {"LD_PRELOAD": str(places.built(user.build / "tests" / "libheld_calls_probe.so"))}
    holding |= {
        "HELD_START_PROGRAM": "python3",
        "HELD_MARK": str(held),
        "QOB_RUN_MARK": mark,
    }
    run = user.start(user.executable, *INSTALL, environment=holding)
    run.executable = user.executable
    wait_until(lambda: held.exists() and held.read_text() != "")
    child = int(held.read_text())
    assert child in keepers_of(run)  # Still qob: its program has not started.

    if keeper == "killed with qob":
        for other in set(keepers_of(run)) - {child}:
            os.kill(other, signal.SIGKILL)
    run.signal(signal.SIGKILL)

    assert run.end_code() == -signal.SIGKILL
    if keeper == "alive":
        assert left_after_the_keeper(lambda: programs_of_the_run(mark)) == []
    the_same_command_leaves_nothing_of(user, sandbox, mark)


def jobs(mark):
    return living("environ", f"JOB_MARK={mark}")


JOBS = "export JOB_MARK={}; sleep 600 & nohup sleep 600 > /dev/null 2>&1 & echo started"


@pytest.mark.parametrize("ending", [signal.SIGKILL, signal.SIGTERM], ids=["SIGKILL", "SIGTERM"])
@pytest.mark.parametrize("command", ["run", "shell"])
def test_what_the_user_starts_outlives_a_killed_qob_but_not_an_interrupted_one(user, command, ending):
    user.qob("install", "-n", "true").check()
    mark = uuid.uuid4().hex
    if command == "run":
        run = user.start(user.executable, "run", JOBS.format(mark) + "; wait")
    else:
        run = user.start(user.executable, "shell", input=CONVERSATION)
        run.send(JOBS.format(mark) + "\n")
    run.executable = user.executable
    run.wait_for("started")
    [keeper] = keepers_of(run)

    run.signal(ending)

    assert run.end_code() == -ending
    wait_until(lambda: not Path(f"/proc/{keeper}").exists())
    try:
        if ending == signal.SIGKILL:
            assert len(jobs(mark)) == 2
        else:
            assert left_after_the_keeper(lambda: jobs(mark)) == []
    finally:
        for job in jobs(mark):
            os.kill(job, signal.SIGKILL)


def test_the_users_command_gets_the_limit_on_descriptors_that_qob_started_with(user):
    user.qob("install", "-n", "true").check()

    ran = user.run("prlimit", "--nofile=1024:4096", user.executable, "run", "ulimit -Sn; ulimit -Hn").check()

    assert ran.stdout.split()[-2:] == ["1024", "4096"]


# Starts 1,500 programs, and waits with them.
MANY = """\
import os, time
for _ in range(1500):
    os.posix_spawn("/bin/sleep", ["sleep", "600"], os.environ)
print("started", flush=True)
time.sleep(600)
"""


@pytest.mark.parametrize("hard", ["the system's", "1,024"])
def test_an_interrupted_run_ends_the_many_programs_of_the_users_command_at_the_usual_limit(user, hard):
    limit = f"--nofile=1024:{1024 if hard == '1,024' else resource.getrlimit(resource.RLIMIT_NOFILE)[1]}"
    user.qob("install", "-n", "true").check()
    mark = uuid.uuid4().hex
    run = user.start("prlimit", limit, user.executable, "run", f"JOB_MARK={mark} python3 -c {shlex.quote(MANY)}")
    run.executable = user.executable
    run.wait_for("started")
    wait_until(lambda: len(jobs(mark)) == 1501)

    run.signal(signal.SIGTERM)

    assert run.end_code() == -signal.SIGTERM
    try:
        assert left_after_the_keeper(lambda: jobs(mark)) == []
    finally:
        for job in jobs(mark):
            os.kill(job, signal.SIGKILL)


def test_a_program_that_a_thread_starts_as_qob_ends_is_left_neither_running_nor_stopped(user):
    marker = user.work / f"running-{uuid.uuid4().hex}"
    marker.write_text("")
    moment = user.work / "ending"
    # Held where the keeper, told that qob ends, first looks for what the programs that it ends started.
    holding = {
        "LD_PRELOAD": str(places.built(user.build / "tests" / "libheld_calls_probe.so")),
        "HELD_PROCESS_LISTING": str(moment),
    }
    ending = user.start(user.probe_executable("child"), "start-as-it-ends", marker, moment, environment=holding)
    try:
        ending.wait_for("started")
        moment.write_text("")
        ending.finish().check()

        assert left_after_the_keeper(lambda: living("cmdline", marker.name)) == []
    finally:
        for process in living("cmdline", marker.name):
            os.kill(process, signal.SIGKILL)
