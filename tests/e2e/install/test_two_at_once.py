"""Two installations of one home at once: what both need, one of them makes, and the other waits for it."""

import contextlib
import fcntl
import os
import signal
import subprocess
import time

import pytest

from harness import Key, places, wait_until
from harness.holds import Pause
from harness.namespace import Namespace
from sandbox import Stall, archive_of
from sandbox.tools import TOOLS, File, Tool
from sandbox.windows import GIT_PATH, PYTHON_PATH

WAITING = "waiting for another run of qob, which is installing compiler 14.2.0"


def installation(user, *arguments):
    return user.start(user.executable, "install", *(("-a", "true") if user.is_windows else ()), *arguments)


def held_at_the_compiler(user, sandbox, *arguments):
    """Starts an installation and returns once it is in the middle of the compiler's download, which stays open."""
    sandbox.keep_tools("compiler", "debugger")
    sandbox.inject("/compiler-", Stall(in_body=True), times=1)
    run = installation(user, *arguments)
    sandbox.wait_for_request("/compiler-")
    return run


def installed_tools(user, version, *arguments):
    listed = user.qob("list-tools", version, *arguments).check().stdout
    return [line.strip() for line in listed.splitlines() if "[installed: " in line]


@pytest.mark.parametrize("apart", [False, True], ids=["same places", "own checkout and installations file"])
def test_the_second_of_two_installations_waits_for_the_tool_that_the_first_installs_and_takes_it(
    someone, sandbox, apart
):
    user = someone
    registry = ("--qev-orvik-json-path", user.work / "elsewhere") if apart else ()
    first = held_at_the_compiler(user, sandbox, "-i", "v5.4.1")

    second = installation(user, "-i", "v5.3.2", *(("-p", user.home / "elsewhere", *registry) if apart else ()))
    second.wait_for(WAITING)
    sandbox.clear_faults()

    first, second = first.finish().check(), second.finish().check()
    assert second.output.count(WAITING) == 1 and WAITING not in first.output
    # The second takes the tool that the first put in place, rather than install it again.
    assert "Tool 'compiler' is already installed" in second.output
    assert len(sandbox.requests("/compiler-")) == 1
    expected = ["- 14.2.0 (recommended) [installed: 14.2.0]", "- 16.2.0 (recommended) [installed: 16.2.0]"]
    assert installed_tools(user, "v5.4.1") == installed_tools(user, "v5.3.2", *registry) == expected
    assert list(user.tools.rglob("*.lock")) == list(user.dist.glob("*.lock")) == []


def test_an_installation_with_tools_of_its_own_waits_for_the_download_that_it_shares(someone, sandbox):
    user = someone
    first = held_at_the_compiler(user, sandbox, "-i", "v5.4.1")
    archive = sandbox.tools["compiler"].file_name(user.platform)
    waiting = f"waiting for another run of qob, which is downloading {archive}"

    own = ("--tool-install-folder-name", user.home / "own tools", "--cleanup", "true")
    second = installation(user, "-i", "v5.3.2", *own)
    second.wait_for(waiting)
    sandbox.clear_faults()

    first, second = first.finish().check(), second.finish().check()
    assert second.output.count(waiting) == 1 and WAITING not in second.output
    assert len(sandbox.requests("/compiler-")) == 1
    assert all("[installed: 14.2.0]" in installed_tools(user, version)[0] for version in ("v5.4.1", "v5.3.2"))


def test_a_run_that_waits_for_one_tool_fetches_the_others_meanwhile(someone, sandbox):
    user = someone
    sandbox.keep_tools("compiler")
    sandbox.inject("/compiler-", Stall(in_body=True), times=1)
    first = installation(user, "-i", "v5.4.1")
    sandbox.wait_for_request("/compiler-")
    # The second needs a tool that the first does not, after the compiler in order.
    sandbox.add_tools(*(tool for tool in TOOLS if tool.name == "debugger"))

    second = installation(user, "-i", "v5.3.2")
    second.wait_for(WAITING)
    sandbox.wait_for_request("/debugger-", timeout=60)
    assert first.is_running() and len(sandbox.requests("/compiler-")) == 1
    sandbox.clear_faults()

    first.finish().check(), second.finish().check()
    assert len(installed_tools(user, "v5.3.2")) == 2


def held_as_it_unpacks_the_compiler(user, *arguments):
    """Starts an installation and returns once it holds the compiler's archive, which it is about to unpack, with the
    mark that lets it go on."""
    held = user.work / "held"
    holding = {
        "LD_PRELOAD": str(places.built(user.build / "tests" / "libheld_calls_probe.so")),
        # The folder that the archive is unpacked into, made before the archive is opened.
        "HELD_MAKING": "14.2.0",
        "HELD_MARK": str(held),
    }
    run = user.start(user.executable, "install", *arguments, environment=holding)
    wait_until(lambda: held.exists() and held.read_text() != "")
    return run, held


def test_an_archive_stays_claimed_while_it_is_unpacked(user, sandbox):
    sandbox.keep_tools("compiler")
    archive = sandbox.tools["compiler"].file_name(user.platform)
    own = ("--tool-install-folder-name", user.home / "own tools")
    user.qob("install", "-i", "v5.3.2", *own).check()
    first, held = held_as_it_unpacks_the_compiler(user, "-i", "v5.4.1")

    # A clean-up leaves an archive that another run has claimed, though its own run used it too.
    cleaned = user.qob("install", "-i", "v5.1.6", *own, "--cleanup", "true").check()
    assert "Tool 'compiler' is already installed" in cleaned.output
    assert (user.dist / archive).exists()
    # A run that needs it waits for the unpacking, and then takes the archive as the first left it.
    other = ("-p", user.home / "elsewhere", "--tool-install-folder-name", user.home / "other tools")
    second = installation(user, "-i", "v5.3.2", *other)
    second.wait_for(f"waiting for another run of qob, which is downloading {archive}")
    held.write_text("")

    first, second = first.finish().check(), second.finish().check()
    assert len(sandbox.requests("/compiler-")) == 1
    assert [entry["status"] for entry in user.installations()] == ["finished"] * 4


@pytest.mark.parametrize("ending", [signal.SIGKILL, signal.SIGTERM, signal.SIGINT], ids=["killed", "ended", "Ctrl-C"])
def test_a_run_ended_while_it_installs_a_tool_leaves_it_to_the_next(someone, sandbox, ending):
    user = someone
    if ending != signal.SIGKILL and user.is_windows:
        pytest.skip("Wine ends a program at a signal without its clean-ups")
    first = held_at_the_compiler(user, sandbox, "-i", "v5.4.1")

    first.interrupt() if ending == signal.SIGINT else first.signal(ending)
    assert first.finish().code == -ending
    # Only a killed run leaves the lock files of its claims, which the next claims of those places take away.
    if ending != signal.SIGKILL:
        assert list(user.tools.rglob("*.lock")) == list(user.dist.glob("*.lock")) == []
    sandbox.clear_faults()

    second = installation(user, "-i", "v5.3.2").finish().check()
    assert WAITING not in second.output
    assert "[installed: 14.2.0]" in installed_tools(user, "v5.3.2")[0]
    # What stays on Linux is the lock file of the killed run's environment, which no run has claimed since: Windows
    # deletes a lock file as its holder ends, however it ends.
    left = [".venv.environment.lock"] if ending == signal.SIGKILL and not user.is_windows else []
    assert [path.name for path in user.tools.rglob("*.lock")] == left and list(user.dist.glob("*.lock")) == []


def test_the_lock_files_that_a_killed_run_as_root_left_serve_the_users_next_run(nobody, sandbox):
    sandbox.keep_tools("compiler")
    archive = sandbox.tools["compiler"].file_name(nobody.platform)
    locks = [
        nobody.tools / ".compiler-14.2.0.tool.lock",
        nobody.dist / f".{archive}.download.lock",
        nobody.tools / "python/v5.4.1/.venv.environment.lock",
    ]
    for lock in locks:
        lock.parent.mkdir(parents=True, exist_ok=True)
        lock.touch(0o644)
    # The folders are the user's, the files root's.
    subprocess.run(["chown", "-R", "65534:65534", nobody.base], check=True)
    for lock in locks:
        os.chown(lock, 0, 0)

    nobody.qob("install", "-i", "v5.4.1").check()
    assert [lock for lock in locks if lock.exists()] == []


@pytest.mark.skipif(os.geteuid() != 0, reason="needs root, for a namespace")
def test_the_lock_files_that_a_killed_run_left_serve_the_next_run_without_proc(user, sandbox):
    # As in a chroot or a container that has no /proc.
    namespace = Namespace(user, "mount -t tmpfs none /proc")
    assert namespace.run(user, "ls", "-A", "/proc").check().stdout == ""
    sandbox.keep_tools("compiler")
    locks = [user.tools / ".compiler-14.2.0.tool.lock", user.tools / "python/v5.4.1/.venv.environment.lock"]
    for lock in locks:
        lock.parent.mkdir(parents=True, exist_ok=True)
        lock.touch(0o644)

    namespace.run(user, user.executable, "install", "-i", "v5.4.1").check()
    assert [lock for lock in locks if lock.exists()] == []


# A Windows program of the graphical kind hears Ctrl-C only from a console, which a run with pipes for its output has not.
def test_a_run_interrupted_while_it_waits_ends_at_once_and_leaves_the_other_to_finish(user, sandbox):
    first = held_at_the_compiler(user, sandbox, "-i", "v5.4.1")
    second = installation(user, "-i", "v5.3.2")
    second.wait_for(WAITING)

    second.interrupt()
    assert second.finish().code == -signal.SIGINT
    # While the first still holds the claim, in its only try at the download.
    assert first.is_running() and len(sandbox.requests("/compiler-")) == 1
    sandbox.clear_faults()

    first.finish().check()
    assert "[installed: 14.2.0]" in installed_tools(user, "v5.4.1")[0]
    installation(user, "-i", "v5.3.2").finish().check()
    assert [entry["status"] for entry in user.installations()] == ["finished", "finished"]
    assert list(user.tools.rglob("*.lock")) == list(user.dist.glob("*.lock")) == []


@contextlib.contextmanager
def looked_at(lock):
    """Holds the lock file's lock as a look at the claim does, with a look's mark on its first byte, for as long as a
    look whose run was stopped at that moment would."""
    lock.parent.mkdir(parents=True, exist_ok=True)
    with open(lock, "a+b") as look:
        fcntl.lockf(look, fcntl.LOCK_SH | fcntl.LOCK_NB, 1, 0)
        fcntl.flock(look, fcntl.LOCK_EX | fcntl.LOCK_NB)
        yield


def test_a_look_at_a_claim_that_stays_is_waited_for_as_a_holder_is_until_ctrl_c(user, sandbox):
    sandbox.keep_tools("compiler")
    with looked_at(user.tools / ".compiler-14.2.0.tool.lock"):
        run = installation(user, "-i", "v5.4.1")
        run.wait_for(WAITING)
        interrupted = time.monotonic()
        run.interrupt()
        assert run.finish().code == -signal.SIGINT
        assert time.monotonic() - interrupted < 2
    assert sandbox.requests("/compiler-") == []


ENVIRONMENT_WAIT = "waiting for another run of qob, which is working on the Python environment at "


# What Windows gives a program that Ctrl-C ends, of which the exit code keeps the last byte.
CONTROL_C_EXIT = 0xC000013A & 0xFF


def stopped_while_it_waits(user, ending, *arguments):
    """Starts an installation that waits for the environment, ends it as `ending` would, and returns its exit code."""
    if user.is_windows:
        # A Windows program of the graphical kind hears Ctrl-C only from a console.
        terminal = user.terminal(user.executable, "install", "-a", "true", *arguments)
        terminal.wait_for("which is working on the Python environment")
        terminal.send(Key.CTRL_C)
        return terminal.finish()
    run = installation(user, *arguments)
    run.wait_for(ENVIRONMENT_WAIT)
    run.interrupt() if ending == signal.SIGINT else run.signal(ending)
    return run.finish().code


@pytest.mark.parametrize("ending", [None, signal.SIGINT, signal.SIGTERM], ids=["let", "Ctrl-C", "SIGTERM"])
def test_one_version_in_two_places_at_once_shares_its_environment_after_the_first_has_made_it(someone, sandbox, ending):
    user = someone
    if ending == signal.SIGTERM and user.is_windows:
        pytest.skip("Windows has no request to end a console program but its Ctrl-C")
    sandbox.keep_tools("compiler")
    # Held where the first is in the middle of its work on the environment, which it has made.
    sandbox.inject("/qevorvik.constraints.", Stall(in_body=True), times=1)
    first = installation(user, "-i", "v5.4.1")
    sandbox.wait_for_request("/qevorvik.constraints.")
    venv = user.tools / "python/v5.4.1/venv"
    left = venv / "left by the first"
    left.write_text("")

    elsewhere = ("-i", "v5.4.1", "-p", user.home / "elsewhere")
    if ending:
        code = stopped_while_it_waits(user, ending, *elsewhere)
        assert code == (CONTROL_C_EXIT if user.is_windows else -ending)
        assert first.is_running()
    else:
        second = installation(user, *elsewhere)
        second.wait_for(ENVIRONMENT_WAIT)
    sandbox.clear_faults()

    first = first.finish().check()
    if not ending:
        second = second.finish().check()
        assert second.output.count(ENVIRONMENT_WAIT) == 1 and ENVIRONMENT_WAIT not in first.output
    # The second took the environment as the first left it, rather than making it anew.
    assert left.exists() and not (venv / ".qob-unfinished").exists()
    # A run stopped before it made anything at its place leaves no entry of it.
    checkouts = [user.base / "v5.4.1/qev-orvik", *([] if ending else [user.home / "elsewhere/v5.4.1/qev-orvik"])]
    assert [(entry["path"], entry["status"]) for entry in user.installations()] == [
        (user.host_path(checkout), "finished") for checkout in checkouts
    ]
    assert list(user.tools.rglob("*.lock")) == list(user.dist.glob("*.lock")) == []


def test_an_installation_waits_for_an_offline_one_that_copies_the_archive_that_it_needs(user, sandbox):
    archive = sandbox.tools["compiler"].file_name(user.platform)
    offline = user.work / "offline.zst"
    offline.write_bytes(archive_of(".zst", sandbox.offline_entries("v5.4.1", platform=user.platform)))
    held = user.work / "held"
    # Held as it makes its copy of the compiler's archive, where the copy is not whole yet.
    holding = {
        "LD_PRELOAD": str(places.built(user.build / "tests" / "libheld_calls_probe.so")),
        "HELD_OPENING": str(user.dist / archive),
        "HELD_MARK": str(held),
    }
    first = user.start(user.executable, "install", "--use-local-archive", offline, environment=holding)
    wait_until(lambda: held.exists() and held.read_text() != "")

    waiting = f"waiting for another run of qob, which is downloading {archive}"
    second = installation(user, "-i", "v5.3.2")
    second.wait_for(waiting)
    held.write_text("")

    first, second = first.finish().check(), second.finish().check()
    assert second.output.count(waiting) == 1
    assert [entry["status"] for entry in user.installations()] == ["finished", "finished"]
    assert all("[installed: " in installed_tools(user, version)[0] for version in ("v5.4.1", "v5.3.2"))


def test_a_run_whose_archive_is_named_like_its_tool_in_the_tools_folder_never_waits_for_itself(user, sandbox):
    sandbox.keep_tools("compiler")
    unpacked = [File("bin/alpha", "#!/bin/sh\n", mode=0o755)]
    sandbox.add_tools(
        Tool("alpha", "1.2.3.tar", "", archive=archive_of("alpha.tar", unpacked), named="alpha-1.2.3.tar")
    )
    # The archive's claim and the tool's are of one place: the tools folder's "alpha-1.2.3.tar".
    run = installation(user, "-i", "v5.4.1", "--tool-download-folder-name", user.tools)

    output = run.finish().check().output
    assert "Successfully installed ORVIK" in output and "waiting for another run" not in output
    assert (user.tools / "alpha/1.2.3.tar/bin/alpha").is_file()
    assert list(user.tools.rglob("*.lock")) == []


def unpacked_compilers(user):
    """The compilers that a run has unpacked beside their folders and freed of their containers."""
    folder = user.tools / "compiler"
    try:
        found = list(folder.glob(".qob-*/**/bin/qev-gcc")) if folder.exists() else []
    except FileNotFoundError:
        # The run moved a folder away as the look went through it; the next look sees where it went.
        return []
    return [path for path in found if not {"compiler", ".tmp"} & set(path.relative_to(folder).parts)]


@pytest.mark.parametrize("same", [True, False], ids=["that tool", "another version"])
def test_a_tool_that_waits_unpacked_for_its_turn_is_left_alone_by_another_run_beside_it(user, sandbox, same):
    sandbox.keep_tools("compiler")
    pause = Pause(user)
    # The tools go on beside the Python checks, and wait for them to be put in place.
    first = user.start(user.executable, "install", "-i", "v5.4.1", environment=pause.in_python("pyvenv.cfg", "probe"))
    wait_until(lambda: pause.reached() and unpacked_compilers(user))
    if not same:
        sandbox.change_tool("compiler", version="15.0.0")

    second = installation(user, "-i", "v5.3.2")
    if same:
        # The tool stays claimed until it is in place, and the second takes it then.
        second.wait_for(WAITING)
    else:
        second.finish().check()
    pause.release()

    first.finish().check()
    if same:
        assert "Tool 'compiler' is already installed" in second.finish().check().output
    for version in ("v5.4.1", "v5.3.2"):
        assert "[installed: " in installed_tools(user, version)[0]


def test_two_installations_on_a_bare_windows_machine_get_one_python(windows_user, stand_ins, sandbox):
    sandbox.keep_tools("compiler")
    sandbox.inject(PYTHON_PATH, Stall(in_body=True), times=1)
    first = installation(windows_user, "-i", "v5.4.1")
    sandbox.wait_for_request(PYTHON_PATH)

    second = installation(windows_user, "-i", "v5.3.2")
    second.wait_for("waiting for another run of qob, which is installing python313")
    sandbox.clear_faults()

    first.finish().check(), second.finish().check()
    assert len(sandbox.requests(PYTHON_PATH)) == 1
    assert [entry["status"] for entry in windows_user.installations()] == ["finished", "finished"]


# Each is unpacked under its claim, by either kind of installation: the other one present, only that one is missing.
@pytest.mark.parametrize(
    "missing, download, present", [("git", GIT_PATH, "python"), ("python", PYTHON_PATH, "git")], ids=["git", "python"]
)
def test_an_offline_installation_waits_for_what_an_online_one_puts_into_the_tools_folder(
    windows_user, stand_ins, sandbox, missing, download, present
):
    user = windows_user
    stand_ins.put_on_path(present)
    sandbox.keep_tools("compiler")
    sandbox.inject(download, Stall(in_body=True), times=1)
    online = installation(user, "-i", "v5.4.1")
    sandbox.wait_for_request(download)

    archive = user.work / "offline.zst"
    archive.write_bytes(archive_of(".zst", sandbox.offline_entries("v5.3.2", platform=user.platform)))
    offline = user.start(user.executable, "install", "--use-local-archive", archive)
    offline.wait_for(f"waiting for another run of qob, which is installing {missing}")
    sandbox.clear_faults()

    online, offline = online.finish().check(), offline.finish().check()
    assert rf"Using the {missing} that the tools folder holds: C:\Vantrel\tools\{missing}" in offline.output
    assert [entry["status"] for entry in user.installations()] == ["finished", "finished"]
