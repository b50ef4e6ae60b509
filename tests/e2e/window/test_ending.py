"""How the window ends while its own long commands are still at work."""

import os
import signal
from pathlib import Path

import pytest

from harness import Window, wait_until
from harness.holds import Hold
from sandbox import Stall, archive_of


def lock_files(user):
    # Drafts come and go meanwhile, which a walk passes over.
    found = (Path(folder) / name for folder, _, names in os.walk(user.root) for name in names)
    return sorted(path for path in found if path.name.startswith(".") and path.suffix == ".lock")


def kinds_of(locks):
    return sorted(lock.name.split(".")[-2] for lock in locks)


# Each readies its work before the window starts, and returns how to begin it there, in the environment, and the
# kinds of the claims that it holds then: the installation and the environment, and an installation's pending entry.


def repair(user, sandbox):
    user.qob("install", "-i", "v5.3.2").check()
    [entry] = user.installations()
    sandbox.inject("constraints", Stall())
    begin = lambda window: window.begin("fix_installation", id=entry["id"], extraTools=[], extraFeatures=["docs"])
    return begin, ["environment", "installation"]


def offline_installation(user, sandbox):
    archive = user.work / "offline.zst"
    archive.write_bytes(archive_of(archive.name, sandbox.offline_entries("v5.4.1")))
    Hold(user, "python3", "-m venv /")
    begin = lambda window: window.begin("start_offline_installation", archives=[archive], installPath="here")
    return begin, ["entry", "environment", "installation"]


def closed(window):
    return window.close()


def terminated(window):
    window.process.signal(signal.SIGTERM)
    return window.process.finish()


@pytest.mark.parametrize("work", [repair, offline_installation])
@pytest.mark.parametrize("end", [closed, terminated])
def test_a_window_that_ends_amid_its_work_leaves_none_of_its_lock_files(user, display, sandbox, work, end):
    begin, held = work(user, sandbox)
    with Window(user, display) as window:
        begin(window)
        wait_until(lambda: kinds_of(lock_files(user)) == held, window.text)
        outcome = end(window)

    assert lock_files(user) == []
    if end is closed:
        outcome.check()


def test_a_window_that_closes_amid_its_work_takes_the_temporary_folder_that_its_programs_were_given(
    user, display, sandbox
):
    archive = user.work / "offline.zst"
    archive.write_bytes(archive_of(archive.name, sandbox.offline_entries("v5.4.1")))
    hold = Hold(user, "python3", "-m venv /")
    with Window(user, display) as window:
        window.begin("start_offline_installation", archives=[archive], installPath="here")
        wait_until(hold.reached, window.text)
        given = hold.temporary_folder()
        assert given.parent == user.temporary and given.is_dir()
        window.close().check()

    assert not given.exists()
