"""Runs that are told to end: none of the programs that they started runs on after them."""

import signal
import time
import uuid
from pathlib import Path

import pytest

from harness import wait_until
from sandbox import Stall

INSTALL = ("install", "-i", "v5.4.1")


def living(holding, text):
    """The command lines of the processes whose file `holding` in /proc holds `text`."""
    found = []
    for process in Path("/proc").iterdir():
        try:
            if text.encode() in (process / holding).read_bytes():
                found.append((process / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace"))
        except OSError:
            pass  # Ended meanwhile, or no process.
    return found


def programs_of_the_run(mark):
    return living("environ", f"QOB_RUN_MARK={mark}")


@pytest.mark.parametrize("ending", [signal.SIGTERM, signal.SIGINT], ids=["SIGTERM", "SIGINT"])
@pytest.mark.parametrize("step", ["ensurepip", "pip"])
def test_the_python_step_ends_with_the_run(user, sandbox, ending, step):
    sandbox.keep_tools("compiler")
    sandbox.inject("/pypi/orvik-core/", Stall(in_body=True))
    mark = uuid.uuid4().hex
    run = user.start(user.executable, "install", "-i", "v5.4.1", environment={"QOB_RUN_MARK": mark})
    if step == "pip":
        sandbox.wait_for_request("/pypi/orvik-core/")
    else:
        # The pip that ensurepip starts inside the new environment, three generations below qob.
        wait_until(lambda: any("runpy" in line for line in programs_of_the_run(mark)))

    run.signal(ending)

    assert run.finish().code == -ending
    assert programs_of_the_run(mark) == []


def gone_soon(programs):
    """At once, not in the time that they would take to finish their work."""
    deadline = time.monotonic() + 2
    while (left := programs()) and time.monotonic() < deadline:
        time.sleep(0.01)
    return left == []


@pytest.mark.parametrize("ending", ["interrupt", "SIGKILL"])
def test_an_ending_takes_the_children_of_the_children_along(any_user, ending):
    marker = any_user.work / f"running-{uuid.uuid4().hex}"
    marker.write_text("")
    holder = any_user.start(any_user.probe_executable("child"), "hold", any_user.host_path(marker), "2")
    holder.wait_for(">")
    # Each has started the next from a thread that has ended since.
    wait_until(lambda: len([line for line in living("cmdline", marker.name) if " inner" in line]) == 2)

    if ending == "SIGKILL":
        holder.signal(signal.SIGKILL)
    else:
        # Under Wine an interrupt is the console's Ctrl-C event.
        holder.signal(signal.SIGINT if any_user.is_windows else signal.SIGTERM)

    try:
        holder.finish()
        # An interrupt waits for them; a killed program cannot.
        left = lambda: living("cmdline", marker.name)  # noqa: E731
        assert left() == [] if ending == "interrupt" else gone_soon(left)
    finally:
        marker.unlink()


def stall(path):
    def stall_at(sandbox, mark):
        sandbox.inject(path, Stall(in_body=True))
        yield
        sandbox.wait_for_request(path)

    return stall_at


def running(part):
    def running_at(sandbox, mark):
        yield
        wait_until(lambda: any(part in line for line in programs_of_the_run(mark)))

    return running_at


def ended(part):
    def ended_at(sandbox, mark):
        yield from running(part)(sandbox, mark)
        wait_until(lambda: not any(part in line for line in programs_of_the_run(mark)))

    return ended_at


def after(seconds):
    def after_seconds(sandbox, mark):
        yield
        time.sleep(seconds)

    return after_seconds


# From the start to the framework's own scripts. The checks make a trial environment with pip, and the installation's
# environment begins meanwhile.
MOMENTS = {
    "1 s": after(1),
    "fetch": stall("qev-orvik.git/git-upload-pack"),
    "submodule": stall("radio.git/git-upload-pack"),
    "tools": stall("/compiler-"),
    "trial venv": running("-m venv probe"),
    "trial ensurepip": running("probe/bin/python3 -m ensurepip"),
    "venv": running("-m venv /"),
    "ensurepip": running("venv/bin/python3 -m ensurepip"),
    "pip of ensurepip": running("venv/bin/python3 -W"),
    "pip": stall("/pypi/orvik-core/"),
    "scripts": running("orvik_script_"),
    "select": running("qob select"),
    "after pip": ended("-m pip install"),
}


@pytest.mark.parametrize("moment", MOMENTS)
def test_a_run_killed_alone_leaves_no_program_running_and_the_same_command_then_finishes(user, sandbox, moment):
    sandbox.keep_tools("compiler")
    mark = uuid.uuid4().hex
    reaching = MOMENTS[moment](sandbox, mark)
    next(reaching)
    run = user.start(user.executable, *INSTALL, environment={"QOB_RUN_MARK": mark})
    next(reaching, None)

    run.signal(signal.SIGKILL)

    assert run.finish().code == -signal.SIGKILL
    assert gone_soon(lambda: programs_of_the_run(mark))
    sandbox.clear_faults()
    user.qob(*INSTALL).check()
    [entry] = user.installations()
    assert entry["status"] == "finished"
    assert "QEV-ORVIK v5.4.1" in user.qob("run", "orvik.py --version", "v5.4.1").check().stdout


# The Python stand-in acts at once, so each of these waits for the test there.
WINDOWS_MOMENTS = {"trial venv": "-m venv probe", "venv": r"v5.4.1\venv", "pip": "-m pip install"}


@pytest.mark.parametrize("moment", WINDOWS_MOMENTS)
def test_a_windows_run_killed_alone_leaves_no_program_running_and_the_same_command_then_finishes(
    windows_user, stand_ins, moment
):
    stand_ins.put_on_path("git", "python")
    stand_ins.hold(WINDOWS_MOMENTS[moment])
    windows_user.qob("--version").check()  # Wine's services start with the first program, and would carry the mark.
    mark = uuid.uuid4().hex
    run = windows_user.start(windows_user.executable, "install", "-a", "true", environment={"QOB_RUN_MARK": mark})
    wait_until(lambda: any(WINDOWS_MOMENTS[moment] in line for line in programs_of_the_run(mark)))

    run.signal(signal.SIGKILL)

    assert run.finish().code == -signal.SIGKILL
    assert gone_soon(lambda: programs_of_the_run(mark))
    del windows_user.environment["STAND_IN_HOLDS"]
    windows_user.qob("install", "-a", "true").check()
    assert [entry["status"] for entry in windows_user.installations()] == ["finished"]
