"""Runs that are killed, interrupted, or let down by the disk or a server, beside an installation that must not suffer."""

import itertools
import os
import signal
import subprocess

import pytest

from harness import Key, recorded
from harness.holds import Pause
from harness.snapshot import take_snapshot
from sandbox import CutShort, File, Stall, archive_of

INSTALL = ("install", "-i", "v5.4.1")
TOO_LARGE = 5_000_000

# Most of a run's time goes into checking Python, and into giving the environment a pip. This one borrows the system's.
QUICK_PYTHON = """\
#!/bin/sh
case "$*" in
    "-m pip --version" | "-m venv probe" | "-c "*QOB_HTTPS_TEST_PORT*) exit ;;
    "-m venv "*) set -- "$@" --without-pip --system-site-packages ;;
esac
exec /usr/bin/python3 "$@"
"""

KILL_ON_OPEN = """\
import os, signal, sys

def kill_the_run(event, arguments):
    if event == "open" and str(arguments[0]).endswith(os.environ["KILL_ON_OPEN"]):
        os.killpg(0, signal.SIGKILL)

sys.addaudithook(kill_the_run)
"""

# A run is killed at each of the lines, and then in each request. Those are never answered, so no run gets past them.
LINES_AND_REQUESTS = [
    (["All prerequisites are satisfied", "[PASS]"], ["requirements.json"]),
    ([], ["tools.json"]),
    (["Cloning QEV-ORVIK"], ["qev-orvik.git/git-upload-pack"]),
    ([], ["qevtool.git/git-upload-pack"]),
    ([], ["radio.git/git-upload-pack"]),
    # An environment that a killed run left is made anew only once the tools are in place.
    (["Downloading tools to"], ["/compiler-"]),
    ([".tar.xz verified"], ["/debugger-"]),
    ([".tar.gz verified"], ["constraints"]),
    (["Creating Python virtual environment"], ["/pypi/orvik-core/"]),
]
# Among a package's modules; where pip takes one for installed whose command is still missing; after the scripts.
OPENED_FILES = ["site-packages/tinyserial.py", "kepplet-2.1.0.dist-info/entry_points.txt", "kepplet.log"]


@pytest.fixture(autouse=True)
def neighbour(user, sandbox):
    """Every test here also proves that this installation stays as it was."""
    sandbox.keep_tools("compiler", "debugger")
    (user.work / "python3").write_text(QUICK_PYTHON)
    (user.work / "python3").chmod(0o755)
    user.environment["PATH"] = f"{user.work}:{user.environment['PATH']}"
    recorded.install(user, "neighbour")
    files = take_snapshot(recorded.checkout(user, 0).parent)
    [entry] = user.installations()
    yield
    assert entry.items() <= user.installations()[0].items()
    assert take_snapshot(recorded.checkout(user, 0).parent) == files
    assert user.qob("run", "echo $ACTIVE", "neighbour").check().stdout.endswith("id0\n")


def checkout_of(user):
    return user.base / "v5.4.1/qev-orvik"


def assert_unfinished(user):
    assert "finished" not in [entry["status"] for entry in user.installations()[1:]]


def assert_works(user):
    [_, entry] = user.installations()
    assert (entry["path"], entry["status"]) == (str(checkout_of(user)), "finished")
    run = user.qob("run", "kepplet && qevtool.py && qev-gdb && orvik.py --version && orvik.py build", entry["name"])
    assert run.check().stdout.endswith("QEV-ORVIK v5.4.1 (orvik-core 1.4.0)\nBuilt with qev-gcc 14.2.0\n")
    assert_nothing_staged(user)


def assert_nothing_staged(user):
    assert [path for path in user.root.rglob(".qob-" + "?" * 10) if path.is_dir()] == []


def kill_on_open(user, file, *arguments):
    (user.work / "sitecustomize.py").write_text(KILL_ON_OPEN)
    user.qob(*arguments, environment={"PYTHONPATH": user.work, "KILL_ON_OPEN": file}).check(-signal.SIGKILL)
    assert_unfinished(user)


def test_each_run_gets_past_the_point_where_the_last_was_killed(user, sandbox):
    sandbox.change_tool("compiler", ballast=500_000)
    commands = itertools.cycle([INSTALL, ("fix", "-p", checkout_of(user))])

    for lines, requests in LINES_AND_REQUESTS:
        for request in requests:
            sandbox.inject(request, Stall(in_body=True))
        for line, request in [*((line, None) for line in lines), *((None, request) for request in requests)]:
            sandbox.forget_requests()
            running = user.start(user.executable, *next(commands))
            running.wait_for(line) if line else sandbox.wait_for_request(request)
            running.kill()
            assert_unfinished(user)
        sandbox.clear_faults()
    for file in OPENED_FILES:
        kill_on_open(user, file, *next(commands))

    user.qob(*next(commands)).check()
    assert_works(user)


def test_a_killed_installation_into_a_checkout_does_not_pass_for_installed(user, sandbox):
    user.run(
        "git",
        "clone",
        "-q",
        "--recursive",
        "-b",
        "v5.4.1",
        f"{sandbox.github}/vantrel/qev-orvik.git",
        checkout_of(user),
    ).check()
    install = (*INSTALL, "-p", checkout_of(user))
    kill_on_open(user, OPENED_FILES[1], *install)

    user.qob(*install).check()

    assert_works(user)
    assert "is already installed. If you" in user.qob(*install).check().stderr


def last_words(user, run):
    assert_unfinished(user)
    assert_nothing_staged(user)
    return run.check(1).stderr.rpartition("Error executing CLI: ")[2]


def with_little_room(folder):
    """What to put before a command so that `TOO_LARGE` bytes do not fit into `folder`, and the error that follows.

    Whatever the command leaves on the small disk is listed in the file "left".
    """
    folder.mkdir(parents=True)
    in_private, mount = ("unshare", "-Urm"), 'mount -t tmpfs -o size=4m tmpfs "$0"'
    run_and_list = '"$@"; code=$?; ls -A "$0" >left; exit $code'
    if subprocess.run([*in_private, "sh", "-c", mount, folder], capture_output=True).returncode == 0:
        return (*in_private, "sh", "-c", f"{mount}; {run_and_list}", folder), "No space left on device"
    return ("prlimit", "--fsize=4000000", "sh", "-c", run_and_list, folder), "File too large"


@pytest.mark.parametrize("written", ["checkout", "download", "tool", "offline checkout"])
def test_a_full_disk_keeps_no_half_of_what_was_written(user, sandbox, written):
    large = File("zz-large", b"x" * TOO_LARGE)
    folder, options = checkout_of(user).parent, ()
    if written == "download":
        folder = user.dist
        sandbox.change_tool("compiler", ballast=TOO_LARGE)
    elif written == "tool":
        folder = user.tools / "compiler"
        sandbox.change_tool("compiler", files=(large,), format="tar.gz")
    else:
        sandbox.change_framework(large)
    if written == "offline checkout":
        (user.work / "offline.zst").write_bytes(
            archive_of(".zst", sandbox.offline_entries("v5.4.1", platform=user.platform))
        )
        options = ("--use-local-archive", "offline.zst")
    launcher, error = with_little_room(folder)

    run = user.run(*launcher, user.executable, *INSTALL, *options)

    last_words(user, run)
    assert error in run.stderr
    assert (user.work / "left").read_text() == ""
    # Another attempt would fill the disk again.
    assert len(sandbox.requests("/compiler-")) <= 1


@pytest.mark.parametrize("folder", ["v5.4.1", "tools/compiler", "tools/python"])
def test_a_read_only_folder_is_named(user, folder):
    (user.base / folder).mkdir(0o555)
    as_anybody = ("setpriv", "--bounding-set=-dac_override", "--inh-caps=-all") if os.geteuid() == 0 else ()

    words = last_words(user, user.run(*as_anybody, user.executable, *INSTALL))

    assert str(user.base / folder) in words and "Permission denied" in words


def test_an_archive_that_is_always_cut_short_is_given_up(user, sandbox):
    sandbox.inject("/compiler-", CutShort())
    assert last_words(user, user.qob(*INSTALL)).startswith("Download failed: ")
    assert len(sandbox.requests("/compiler-")) == 3


@pytest.mark.parametrize(
    "arguments, stalled",
    [(["wizard"], None), (INSTALL, "radio.git"), (INSTALL, "/compiler-"), (INSTALL, "/pypi/orvik-core/")],
    ids=["prompt", "fetch bar", "tool bar", "pip"],
)
def test_ctrl_c_ends_the_run_with_a_word_and_a_usable_terminal(user, sandbox, arguments, stalled):
    if stalled:
        sandbox.inject(stalled, Stall(in_body=True))
    terminal = user.terminal(user.executable, *arguments)
    terminal.wait_until(lambda: sandbox.requests(stalled) if stalled else "target platforms" in terminal.screen())

    terminal.send(Key.CTRL_C)

    assert terminal.finish() == -signal.SIGINT
    assert terminal.is_restored()
    assert "ERROR - Canceling the installation" in terminal.screen() and "full reinstall" not in terminal.transcript()
    assert_unfinished(user)
    assert_nothing_staged(user)


def test_ctrl_c_while_the_frameworks_scripts_have_the_keyboard_interrupts_the_run(user):
    hold = Pause(user)
    environment = hold.in_python("kepplet.log", "registry sync")
    terminal = user.terminal(user.executable, *INSTALL, environment=environment)
    terminal.wait_until(hold.reached, "the framework's scripts never ran")

    terminal.send(Key.CTRL_C)

    assert terminal.finish() == -signal.SIGINT
    assert terminal.is_restored()
    assert "ERROR - Canceling the installation" in terminal.screen()
    assert "successfully installed" not in terminal.transcript()
    assert_unfinished(user)
