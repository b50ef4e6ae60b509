"""A run without questions fetches while it checks Python, and shows and keeps nothing of that until the checks pass."""

import re
import uuid
from pathlib import Path

import pytest

from harness import LinuxUser
from harness.waiting import wait_until
from sandbox import Stall
from sandbox.distribution import TELEMETRY_PATH

INSTALL = ("install", "-i", "v5.4.1")

# The venv check and the making of the environment wait for a word of the test, which the file of the same name gives;
# the venv check exits with the number in it. The other checks pass at once, and the environment borrows the system's pip.
PYTHON = """\
#!/bin/sh
wait_for() { touch "$1.began"; while [ ! -e "$1" ]; do sleep 0.02; done; }
case "$*" in
    "-m venv probe") wait_for "$CHECKS"; exit "$(cat "$CHECKS")" ;;
    "-m pip --version" | "-c "*QOB_HTTPS_TEST_PORT*) exit ;;
    "-m venv "*) wait_for "$ENVIRONMENT"; set -- "$@" --without-pip --system-site-packages ;;
esac
exec /usr/bin/python3 "$@"
"""

# The first line of the work that runs beside the checks, and lines of what follows it.
WORK_AHEAD = ["Starting mirror latency checks", "Cloning QEV-ORVIK", "Downloading tools to", "Creating Python virtual"]


def one_mirror_each(user):
    """Mirrors that answer alike are measured into either order, and the lines of two runs would differ."""
    for name in ("QOB_ORVIK_MIRRORS", "QOB_TOOLS_MIRRORS", "QOB_PYPI_MIRRORS"):
        user.environment[name] = user.environment[name].split(",")[0]


class Python:
    """The stand-in on a user's PATH, and the words that let it go on."""

    def __init__(self, user):
        (user.work / "python3").write_text(PYTHON)
        (user.work / "python3").chmod(0o755)
        self.checks, self.environment = user.work / "checks", user.work / "environment"
        user.environment |= {"PATH": f"{user.work}:{user.environment['PATH']}", "CHECKS": self.checks}
        user.environment["ENVIRONMENT"] = self.environment

    @staticmethod
    def let(word, code=0):
        word.write_text(str(code))

    @staticmethod
    def began(word):
        return word.with_name(word.name + ".began").exists()


@pytest.fixture
def python(user, sandbox):
    sandbox.keep_tools("compiler", "debugger")
    return Python(user)


def checkout_of(user):
    return user.base / "v5.4.1/qev-orvik"


def assert_nothing_in_place(user):
    """Whatever is there lies under a hidden name, which the next run sweeps."""
    checkout = checkout_of(user)
    assert not checkout.exists() or not any(checkout.iterdir())
    tools = [path for name in ("compiler", "debugger") for path in user.tools.glob(f"{name}/*")]
    assert [tool for tool in tools if not tool.name.startswith(".qob-")] == []
    assert "finished" not in [entry["status"] for entry in user.installations()]


def assert_works(user):
    [entry] = user.installations()
    assert (entry["path"], entry["status"]) == (str(checkout_of(user)), "finished")
    assert "QEV-ORVIK v5.4.1" in user.qob("run", "orvik.py --version && qev-gdb", "v5.4.1").check().stdout
    assert [path for path in user.root.rglob(".qob-" + "?" * 10) if path.is_dir()] == []


def as_seen(output, user):
    """The lines without what differs from run to run."""
    output = re.sub(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d - ", "", output.replace(str(user.root), "ROOT"))
    return re.sub(r"[0-9a-f]{32}", "…", output).splitlines()


def test_a_run_killed_while_its_checks_run_beside_the_fetch_leaves_nothing_that_passes_for_done(user, sandbox, python):
    # Within the repository, in a submodule, and in the tools, which begin before the checkout is in place.
    for request in ["qev-orvik.git/git-upload-pack", "radio.git/git-upload-pack", "/compiler-"]:
        sandbox.inject(request, Stall(in_body=True))
        sandbox.forget_requests()
        running = user.start(user.executable, *INSTALL)
        sandbox.wait_for_request(request, timeout=30)
        wait_until(lambda: python.began(python.checks) and python.began(python.environment))
        running.kill()
        assert not any(line in running.output() for line in WORK_AHEAD)
        assert_nothing_in_place(user)
        sandbox.clear_faults()

    # While the environment is made, after the checks have passed and the tools are in place.
    python.let(python.checks)
    python.environment.with_name("environment.began").unlink()
    running = user.start(user.executable, *INSTALL)
    running.wait_for("Reusing the existing Python virtual environment")
    # The one that a killed run left is made anew, and marked again before venv begins.
    wait_until(lambda: python.began(python.environment))
    running.kill()
    assert (user.tools / "python/v5.4.1/venv/.qob-unfinished").exists()
    assert "finished" not in [entry["status"] for entry in user.installations()]

    python.let(python.environment)
    user.qob(*INSTALL).check()
    assert_works(user)


def programs_marked(mark):
    """The command lines of the processes that have `mark` in their environment."""
    found = []
    for process in Path("/proc").iterdir():
        try:
            if f"QOB_RUN_MARK={mark}".encode() in (process / "environ").read_bytes():
                found.append((process / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace"))
        except OSError:
            pass  # Ended meanwhile, or no process.
    return found


def test_checks_that_fail_while_the_environment_is_made_leave_no_program_through_a_slow_usage_data_flush(
    user, sandbox, python
):
    sandbox.inject(TELEMETRY_PATH, Stall())
    mark = uuid.uuid4().hex
    running = user.start(user.executable, *INSTALL, environment={"QOB_RUN_MARK": mark})
    wait_until(lambda: python.began(python.checks) and python.began(python.environment))
    others = lambda: [line for line in programs_marked(mark) if not line.startswith(str(user.executable))]  # noqa: E731

    python.let(python.checks, 1)

    running.wait_for("Error executing CLI")
    assert sandbox.requests(TELEMETRY_PATH)
    assert (others(), running.is_running()) == ([], True)
    assert running.finish().code == 1
    assert others() == []


def checked_after_the_fetch(user, sandbox, python, code):
    """A run whose checks end with `code` once the fetch has gone as far as the last tool; the environment goes on
    only after the checks have passed."""
    one_mirror_each(user)
    mark = uuid.uuid4().hex
    running = user.start(user.executable, *INSTALL, environment={"QOB_RUN_MARK": mark})
    sandbox.wait_for_request("/debugger-", timeout=30)
    python.let(python.checks, code)
    if code:
        # The making of the environment is ended, not waited for, and nothing of the run outlives it.
        outcome = running.finish()
        assert outcome.code == code
        assert programs_marked(mark) == []
        return as_seen(outcome.output, user)
    python.let(python.environment)
    outcome = running.finish()
    assert outcome.code == code
    return as_seen(outcome.output, user)


def checked_at_once(folder, sandbox, code):
    """The lines of a run whose checks end with `code` before anything else could have run."""
    with LinuxUser(folder, sandbox.environment()) as user:
        one_mirror_each(user)
        python = Python(user)
        python.let(python.checks, code)
        python.let(python.environment)
        return as_seen(user.qob(*INSTALL).check(code).output, user)


def test_checks_that_fail_after_the_fetch_went_ahead_end_the_run_as_if_nothing_else_had_run(
    tmp_path, user, sandbox, python
):
    seen = checked_after_the_fetch(user, sandbox, python, 1)

    assert not any(line in "\n".join(seen) for line in WORK_AHEAD)
    assert seen == checked_at_once(tmp_path / "other", sandbox, 1)
    # The place is as it was found, but for the entry of the installation: the window would let the user try again.
    assert sorted(str(path.relative_to(user.base)) for path in user.base.rglob("*")) == [
        "tools",
        "tools/qob_orvik.json",
    ]
    # What the failed run staged is swept, and passes for nothing.
    python.let(python.checks)
    python.let(python.environment)
    user.qob(*INSTALL).check()
    assert_works(user)


def test_a_terminal_shows_nothing_of_the_work_beside_failing_checks(user, sandbox, python):
    terminal = user.terminal(user.executable, *INSTALL)
    sandbox.wait_for_request("/debugger-", timeout=30)
    python.let(python.checks, 1)

    assert terminal.finish() == 1
    assert terminal.is_restored()
    drawn = terminal.transcript()
    assert "Error executing CLI" in drawn
    # The bars of the fetch and the tools count with "#" and "-" between brackets.
    assert re.search(r"\[[#>-]{5,}\]", drawn) is None


def test_checks_that_outlast_the_fetch_show_their_lines_first_and_the_rest_in_its_order(
    tmp_path, user, sandbox, python
):
    assert checked_after_the_fetch(user, sandbox, python, 0) == checked_at_once(tmp_path / "other", sandbox, 0)
    assert_works(user)


def test_a_run_that_waits_for_an_environment_makes_it_anew_where_its_maker_was_killed(user, sandbox, python):
    python.let(python.checks)
    first = user.start(user.executable, *INSTALL)
    wait_until(lambda: python.began(python.environment))
    elsewhere = user.home / "elsewhere"
    second = user.start(user.executable, *INSTALL, "-p", elsewhere)
    second.wait_for("waiting for another run of qob, which is working on the Python environment at")

    first.kill()
    python.let(python.environment)

    output = second.finish().check().output
    assert "an earlier run did not finish it" in output
    venv = user.tools / "python/v5.4.1/venv"
    assert (venv / "bin/python").exists() and not (venv / ".qob-unfinished").exists()
    [entry] = [entry for entry in user.installations() if entry["status"] == "finished"]
    assert entry["path"] == str(elsewhere / "v5.4.1/qev-orvik")
    # The killed run's lock files went with the claims that took them over, but for that of its own installation,
    # which the next claim of an installation takes away.
    assert [lock.name.endswith(".installation.lock") for lock in user.tools.rglob("*.lock")] == [True]


# Another name of the system's Python, which an environment made by it records. Its ctypes check fails once the
# environment has begun, or after three seconds.
FAILING_CTYPES = """\
#!/bin/sh
case "$*" in
    "-c from ctypes import *")
        for _ in $(seq 150); do [ -e "$0.began" ] && break; sleep 0.02; done; exit 1 ;;
    "-m venv /"*) touch "$0.began" ;;
esac
exec "$(readlink -f /usr/bin/python3)" "$@"
"""


def files_of(folder):
    return {str(path.relative_to(folder)): path.read_bytes() for path in folder.rglob("*") if path.is_file()}


def test_a_failing_check_over_an_installed_checkout_leaves_its_environment_as_it_was(user, sandbox):
    sandbox.keep_tools("compiler")
    checkout = user.work / "qev-orvik"
    url = f"{sandbox.github}/vantrel/qev-orvik.git"
    user.run("git", "clone", "-q", "--recursive", "-b", "v5.4.1", url, checkout).check()
    user.qob(*INSTALL, "-p", checkout).check()
    [venv] = [path.parent for path in user.root.rglob("venv/pyvenv.cfg")]
    installed = files_of(venv)
    (user.work / "python3").write_text(FAILING_CTYPES)
    (user.work / "python3").chmod(0o755)
    user.environment["PATH"] = f"{user.work}:{user.environment['PATH']}"

    assert "[FAIL] ctypes" in user.qob("fix", "-p", checkout).check(1).output
    assert files_of(venv) == installed
