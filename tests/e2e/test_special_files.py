"""Files that qob reads, with a pipe, a folder or a device in their place: refused at once, and left as they are."""

import os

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
