"""Files that qob reads or logs to, with a pipe, a folder, a device or a link in their place: refused at once, and left
as they are."""

import contextlib
import os
import socket
import stat
import tempfile

import pytest

from harness import Desktop
from harness.recorded import checkout, install

KINDS = {
    "pipe": ("a pipe", os.mkfifo),
    "folder": ("a directory", os.mkdir),
    "device": ("a device", lambda path: path.symlink_to("/dev/null")),
}

READERS = {
    "installations file": (lambda user: user.installations_file, ["list"]),
    "settings": (lambda user: user.work / "given.toml", ["install", "-c", "given.toml", "-n", "true"]),
    "catalogue": (lambda user: checkout(user, 0) / "tools/tools.json", ["list-tools", "main"]),
    "features": (lambda user: checkout(user, 0) / "tools/requirements.json", ["list-features", "main"]),
}


def put_in_place(kind, path):
    if path.exists():
        path.unlink()
    KINDS[kind][1](path)


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("reader", READERS)
def test_a_command_refuses_what_is_not_a_file(user, reader, kind):
    install(user, "main")
    path, command = READERS[reader][0](user), READERS[reader][1]
    put_in_place(kind, path)

    run = user.qob(*command).check(1)

    # As the command names it: the settings by the name that it was given, in the working directory.
    shown = path.relative_to(user.work) if path.is_relative_to(user.work) else path
    assert run.stderr.splitlines()[-1].endswith(f": Not a regular file but {KINDS[kind][0]} while opening {shown}")
    assert not path.is_file()


@pytest.mark.parametrize("kind", KINDS)
def test_the_window_starts_without_the_preferences_that_are_not_a_file(user, kind):
    user.app_settings.parent.mkdir(parents=True)
    put_in_place(kind, user.app_settings)
    with Desktop(user) as desktop:
        assert desktop.invoke("get_app_settings") == {
            "first_run": True,
            "skip_welcome": False,
            "usage_statistics": True,
        }


def test_windows_refuses_a_folder_and_a_device_by_name(windows_user):
    file = windows_user.installations_file
    file.mkdir(parents=True)
    run = windows_user.qob("list").check(1)
    assert run.stderr.endswith(f": Not a regular file but a directory while opening {windows_user.host_path(file)}\n")
    # NUL is a device in every folder.
    run = windows_user.qob("install", "-c", "NUL", "-n", "true").check(1)
    assert run.stderr.endswith(": Not a regular file but a device while opening NUL\n")


def make_device(path):
    os.mknod(path, stat.S_IFCHR | 0o666, os.makedev(1, 5))


def make_socket(path):
    # Bound where its name is short enough for a socket's address, then moved, as a socket may be.
    with tempfile.TemporaryDirectory() as folder, socket.socket(socket.AF_UNIX) as bound:
        bound.bind(f"{folder}/socket")
        os.rename(f"{folder}/socket", path)


# Each with what qob calls it, in one of its languages.
IN_PLACE_OF_A_LOCK = {
    "pipe": ("en", "a pipe", os.mkfifo),
    "device": ("cn", "设备", make_device),
    "folder": ("en", "a directory", os.mkdir),
    "socket": ("en", "a socket", make_socket),
    "link": ("cn", "链接", lambda path: path.symlink_to(path.with_name("kept.txt"))),
    "link to nothing": ("en", "a link", lambda path: path.symlink_to(path.with_name("missing.txt"))),
}


@pytest.mark.parametrize("kind", IN_PLACE_OF_A_LOCK)
def test_what_is_not_a_plain_file_where_a_lock_goes_is_refused_at_once_and_left(any_user, sandbox, request, kind):
    user = any_user
    if user.is_windows:
        request.getfixturevalue("stand_ins").put_on_path("git", "python")
    language, shown, make = IN_PLACE_OF_A_LOCK[kind]
    sandbox.keep_tools("compiler")
    lock = user.tools / ".compiler-14.2.0.tool.lock"
    lock.parent.mkdir(parents=True)
    # What a link points to, outside every place of qob's own.
    (user.tools / "kept.txt").write_text("another's")
    make(lock)
    found = os.lstat(lock)

    arguments = ("-a", "true") if user.is_windows else ()
    run = user.qob("-l", language, "install", *arguments, "-i", "v5.4.1").check(1)

    said = {
        "en": f"{user.host_path(lock)} is {shown}, where qob keeps a lock file",
        "cn": f"{user.host_path(lock)} 是{shown}",
    }
    assert said[language] in run.output
    left = os.lstat(lock)
    assert (left.st_ino, left.st_mode, left.st_rdev) == (found.st_ino, found.st_mode, found.st_rdev)
    assert (user.tools / "kept.txt").read_text() == "another's"
    assert not (user.tools / "missing.txt").exists()


# Each with what the warning calls it.
IN_PLACE_OF_THE_LOG = {
    "pipe": ("a pipe", os.mkfifo),
    "device": ("a device", make_device),
    "folder": ("a directory", os.mkdir),
    "link": ("a link", lambda path: path.symlink_to(path.with_name("kept.txt"))),
}


@pytest.mark.parametrize("kind", IN_PLACE_OF_THE_LOG)
def test_what_is_not_a_plain_file_where_the_log_goes_is_left_and_the_run_goes_on_without_it(user, kind):
    shown, make = IN_PLACE_OF_THE_LOG[kind]
    user.logs.mkdir(parents=True)
    (user.logs / "kept.txt").write_text("another's")
    log = user.logs / "qob.log"
    make(log)
    found = os.lstat(log)

    # A pipe that nobody reads would hold the run for good.
    run = user.qob("list").check()

    [warning] = [line for line in run.stderr.splitlines() if str(log) in line]
    assert f"Not a regular file but {shown} while opening {log}" in warning
    left = os.lstat(log)
    assert (left.st_ino, left.st_mode, left.st_rdev) == (found.st_ino, found.st_mode, found.st_rdev)
    assert (user.logs / "kept.txt").read_text() == "another's"


def test_windows_logs_to_no_folder_device_or_link(windows_user):
    folder = windows_user.work / "logs.d"
    folder.mkdir()
    (windows_user.work / "kept.txt").write_text("another's")
    link = windows_user.work / "linked.log"
    link.symlink_to(windows_user.work / "kept.txt")
    given = {"a directory": windows_user.host_path(folder), "a device": "NUL", "a link": windows_user.host_path(link)}
    for shown, place in given.items():
        run = windows_user.qob("--log-file", place, "list").check()
        assert f"Not a regular file but {shown} while opening {place}" in run.stderr
    assert list(folder.iterdir()) == []
    assert (windows_user.work / "kept.txt").read_text() == "another's"


@pytest.mark.parametrize("kind", ["pipe", "folder", "link to nothing"])
def test_windows_refuses_an_installation_before_it_begins_where_the_installations_file_cannot_be_locked(
    windows_user, stand_ins, kind
):
    user = windows_user
    stand_ins.put_on_path("git", "python")
    language, shown, make = IN_PLACE_OF_A_LOCK[kind]
    lock = user.installations_file.with_name(user.installations_file.name + ".lock")
    lock.parent.mkdir(parents=True)
    make(lock)

    run = user.qob("-l", language, "install", "-a", "true", "-i", "v5.4.1").check(1)

    assert f"{user.host_path(lock)} is {shown}, where qob keeps a lock file" in run.stderr.splitlines()[-1]
    # Nothing was fetched, nor anything else begun.
    assert "Cloning" not in run.output and not user.base.exists()
    assert sorted(path.name for path in lock.parent.iterdir()) == [lock.name]


def test_a_link_swapped_into_the_name_of_a_lock_file_deletes_nothing(windows_user):
    """The lock files of a rename are swapped for a link to another file as soon as each appears, before the run can
    reopen it by its name."""
    user = windows_user
    install(user, "main")
    folder, kept = user.installations_file.parent, user.work / "kept.txt"
    swapped = []

    def swap_each_lock_file(run):
        while run.is_running():
            for name in os.listdir(folder):
                lock = folder / name
                if name.endswith(".lock") and not lock.is_symlink():
                    link = folder / f"link to {name}"
                    link.symlink_to(kept)
                    with contextlib.suppress(FileNotFoundError):
                        os.replace(link, lock)
                        swapped.append(name)
                    link.unlink(missing_ok=True)

    for number in range(5):
        kept.write_text("another's")
        run = user.start(user.executable, "rename", *(("main", "other") if number % 2 == 0 else ("other", "main")))
        swap_each_lock_file(run)
        run.finish()
        for lock in folder.glob("*.lock"):
            lock.unlink()
        assert kept.read_text() == "another's", number
    assert swapped
