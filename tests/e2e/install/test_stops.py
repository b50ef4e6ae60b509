"""Runs that are told to end: none of the programs that they started runs on after them."""

import contextlib
import os
import signal
import time
import uuid
from pathlib import Path

import pytest

from harness import wait_until
from harness.holds import Hold, ImportHold
from harness.wine_prefix import is_stillborn
from sandbox import Stall

INSTALL = ("install", "-i", "v5.4.1")


def living(holding, text):
    """The command lines of the processes whose file `holding` in /proc holds `text`, by their ids."""
    found = {}
    for process in Path("/proc").iterdir():
        try:
            if text.encode() in (process / holding).read_bytes():
                found[int(process.name)] = (
                    (process / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
                )
        except OSError:
            pass  # Ended meanwhile, or no process.
    return found


def programs_of_the_run(mark):
    return living("environ", f"QOB_RUN_MARK={mark}")


def wait_until_held(holding, mark, part):
    """Until the import hold holds a program of the run whose command line holds `part`."""
    wait_until(
        lambda: any(holding.holds(process) for process, line in programs_of_the_run(mark).items() if part in line)
    )


# What the keeper of a killed program takes at most to end what is left: it stops them all within 5 s, then asks them
# to end and kills them after 5 s more, and gives up 5 s later. On Windows the jobs end them at once.
KEEPERS_TIME = 15


def left_after_the_keeper(programs):
    """What still runs once the keeper has had its time, but for what Wine gave up at birth: at once, not in the time
    that the programs would take to finish their work.

    What Wine gave up is ended here, since it would keep the output of the killed program open for good.
    """
    deadline = time.monotonic() + KEEPERS_TIME
    # A process that is started as its parent dies can slip through one reading of /proc, but not through two.
    left, clean_readings = programs(), 0
    while clean_readings < 2 and time.monotonic() < deadline:
        time.sleep(0.01)
        left = programs()
        clean_readings = clean_readings + 1 if all(map(is_stillborn, left)) else 0
    # Told apart before any is killed: one that has just been killed has unloaded everything, and reads as one that ran.
    stillborn = set(filter(is_stillborn, left))
    for process in stillborn:
        os.kill(process, signal.SIGKILL)
    return [line for process, line in left.items() if process not in stillborn]


@pytest.mark.parametrize("ending", ["interrupt", "SIGKILL"])
def test_an_ending_takes_the_children_of_the_children_along(any_user, ending):
    marker = any_user.work / f"running-{uuid.uuid4().hex}"
    marker.write_text("")
    holder = any_user.start(any_user.probe_executable("child"), "hold", any_user.host_path(marker), "2")
    holder.wait_for(">")
    # Each has started the next from a thread that has ended since.
    wait_until(lambda: len([line for line in living("cmdline", marker.name).values() if " inner" in line]) == 2)

    if ending == "SIGKILL":
        holder.signal(signal.SIGKILL)
    else:
        # Under Wine an interrupt is the console's Ctrl-C event.
        holder.signal(signal.SIGINT if any_user.is_windows else signal.SIGTERM)

    try:
        # An interrupt waits for them; a killed program cannot. What still holds its output counts too: a console host
        # of one of them carries no marker.
        left = lambda: {**living("cmdline", marker.name), **holder.writers()}  # noqa: E731
        if ending == "interrupt":
            holder.finish()
            assert left() == {}
        else:
            assert left_after_the_keeper(left) == []
            holder.finish()
    finally:
        marker.unlink()


def test_a_windows_program_killed_as_it_starts_children_leaves_none_of_them_running(windows_user):
    windows_user.qob("--version").check()  # Wine's services start with the first program, and would carry the mark.
    marker = windows_user.work / "holding"
    marker.write_text("")
    mark = uuid.uuid4().hex
    starter = windows_user.start(
        windows_user.probe_executable("child"),
        "keep-starting",
        windows_user.host_path(marker),
        environment={"QOB_RUN_MARK": mark},
    )
    starter.wait_for(">")
    # Each child has a console host too, and four more are on their way.
    wait_until(lambda: len(programs_of_the_run(mark)) > 10)

    starter.signal(signal.SIGKILL)

    # Those that it was starting then are ended with their job. Under Wine some of them are left half made, which
    # Windows never does (see `is_stillborn`): they never run, and so they do not count.
    assert left_after_the_keeper(lambda: programs_of_the_run(mark)) == []
    assert starter.finish().code == -signal.SIGKILL


# Each moment readies its stall or its hold, yields until the run has begun, then until the moment has come, and
# then lets go once the run is killed. What it does not hold itself is kept from the end of the run by a hold on the
# framework's scripts, so that no run can finish before it is killed.


def stall(path):
    def stall_at(user, sandbox, mark):
        sandbox.inject(path, Stall(in_body=True))
        yield
        sandbox.wait_for_request(path)
        yield
        sandbox.clear_faults()

    return stall_at


def held(name, text):
    def held_at(user, sandbox, mark):
        holding = Hold(user, name, text)
        yield
        wait_until(holding.reached)
        yield
        holding.release()

    return held_at


def imported(module, by):
    """When the program whose command line holds `by` imports the standard module."""

    def imported_at(user, sandbox, mark):
        holding = ImportHold(user, module)
        yield
        wait_until_held(holding, mark, by)
        yield
        holding.release()

    return imported_at


def scripts_held(reach):
    def reach_before_the_scripts(user, sandbox, mark):
        holding = Hold(user, "bash", "orvik_script_")
        yield from reach(user, sandbox, mark)
        holding.release()

    return reach_before_the_scripts


def installed(command):
    """Once pip has put the command of a package into the installation's environment and ended."""

    def in_an_environment(user):
        # Folders come and go beside the environments while the run stages its tools.
        with contextlib.suppress(OSError):
            return any(user.tools.glob(f"python/*/venv/bin/{command}"))
        return False

    @scripts_held
    def installed_at(user, sandbox, mark):
        yield
        wait_until(
            lambda: in_an_environment(user)
            and not any("-m pip install" in line for line in programs_of_the_run(mark).values())
        )
        yield

    return installed_at


def after(seconds):
    @scripts_held
    def after_seconds(user, sandbox, mark):
        yield
        time.sleep(seconds)
        yield

    return after_seconds


# From the start to the framework's own scripts. The checks make a trial environment with pip, and the installation's
# environment begins meanwhile.
MOMENTS = {
    "1 s": after(1),
    "fetch": stall("qev-orvik.git/git-upload-pack"),
    "submodule": stall("radio.git/git-upload-pack"),
    "tools": stall("/compiler-"),
    "trial venv": held("python3", "-m venv probe"),
    "trial ensurepip": imported("ensurepip", "probe/bin/python3 -m ensurepip"),
    "venv": held("python3", "-m venv /"),
    "ensurepip": imported("ensurepip", "venv/bin/python3 -m ensurepip"),
    "pip of ensurepip": imported("compileall", "venv/bin/python3 -W"),
    "pip": stall("/pypi/orvik-core/"),
    "scripts": held("bash", "orvik_script_"),
    "select": held("qob", "select"),
    "after pip": installed("kepplet"),
}


def installation_at(user, sandbox, moment):
    """Starts an installation and returns once it has come to the moment, with the mark of its programs and the moment,
    which lets go when it is resumed."""
    sandbox.keep_tools("compiler")
    mark = uuid.uuid4().hex
    reaching = MOMENTS[moment](user, sandbox, mark)
    next(reaching)
    run = user.start(user.executable, *INSTALL, environment={"QOB_RUN_MARK": mark})
    next(reaching)
    return run, mark, reaching


@pytest.mark.parametrize("ending", [signal.SIGTERM, signal.SIGINT], ids=["SIGTERM", "SIGINT"])
# The first is three generations below qob.
@pytest.mark.parametrize("step", ["pip of ensurepip", "pip"])
def test_the_python_step_ends_with_the_run(user, sandbox, ending, step):
    run, mark, reaching = installation_at(user, sandbox, step)

    run.signal(ending)

    assert run.finish().code == -ending
    assert programs_of_the_run(mark) == {}
    next(reaching, None)


@pytest.mark.parametrize("moment", MOMENTS)
def test_a_run_killed_alone_leaves_no_program_running_and_the_same_command_then_finishes(user, sandbox, moment):
    run, mark, reaching = installation_at(user, sandbox, moment)

    run.signal(signal.SIGKILL)

    assert left_after_the_keeper(lambda: programs_of_the_run(mark)) == []
    assert run.finish().code == -signal.SIGKILL
    next(reaching, None)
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
    wait_until(lambda: any(WINDOWS_MOMENTS[moment] in line for line in programs_of_the_run(mark).values()))

    run.signal(signal.SIGKILL)

    assert left_after_the_keeper(lambda: programs_of_the_run(mark)) == []
    assert run.finish().code == -signal.SIGKILL
    del windows_user.environment["STAND_IN_HOLDS"]
    windows_user.qob("install", "-a", "true").check()
    assert [entry["status"] for entry in windows_user.installations()] == ["finished"]
