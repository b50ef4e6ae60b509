"""Root with the home of another user, as `sudo -E` leaves it: what would write there is refused before it writes, and
says whose the home is and how to run instead; what only reads runs. The user's own installation stays theirs."""

import os
import subprocess

import pytest

from harness import Desktop
from harness.snapshot import changes_outside, take_snapshot
from sandbox import archive_of

pytestmark = pytest.mark.skipif(os.geteuid() != 0, reason="needs root, with another user's home")

VERSION = "v5.4.1"


@pytest.fixture
def installed(nobody, sandbox):
    """The user, with an installation of their own."""
    sandbox.keep_tools("compiler")
    nobody.qob("install", "-n", "true", "-i", VERSION).check()
    return nobody


def writing(user):
    checkout = user.base / VERSION / "qev-orvik"
    return {
        "install": ("install", "-n", "true", "-i", VERSION),
        "wizard": ("wizard",),
        "fix": ("fix", "-p", checkout),
        "remove": ("remove", VERSION),
        "purge": ("purge",),
        "rename": ("rename", VERSION, "early"),
        "select": ("select", VERSION),
        "import": ("import", user.work / "tools_set_config.json"),
    }


def refusal(user):
    return f"{user.home} is the home folder of the user nobody, but qob runs as root"


def owned_by_root(user):
    return [path for path in user.home.rglob("*") if path.lstat().st_uid == 0]


def test_commands_that_write_refuse_and_those_that_read_run(installed):
    (installed.work / "tools_set_config.json").write_text("{}")
    before = take_snapshot(installed.home)

    for name, command in writing(installed).items():
        refused = installed.qob(*command, launcher=(), directory=installed.home).check(1)
        assert refusal(installed) in refused.stderr, name
        assert "`sudo -H`" in refused.stderr, name
    chinese = installed.qob("-l", "cn", "remove", VERSION, launcher=(), directory=installed.home).check(1)
    assert f"{installed.home} 是用户 nobody 的主目录" in chinese.stderr and "sudo -H" in chinese.stderr
    # The window too, before its libraries start, with or without a screen to show it on.
    window = installed.qob("gui", launcher=(), directory=installed.home).check(101)
    assert refusal(installed) in window.stderr

    listed = installed.qob("list", launcher=(), directory=installed.home).check()
    assert VERSION in listed.stdout
    installed.qob("list-tools", VERSION, launcher=(), directory=installed.home).check()
    installed.qob("list-features", VERSION, launcher=(), directory=installed.home).check()

    # Only the log that the user has takes records.
    assert changes_outside([installed.logs], before, take_snapshot(installed.home)) == []
    assert owned_by_root(installed) == []
    # What the user does next is theirs to do.
    installed.qob("remove", VERSION).check()
    assert installed.installations() == []


def test_the_desktop_faces_commands_that_write_refuse(installed, sandbox):
    [entry] = installed.installations()
    # Each is given what it would write with elsewhere: a file of the user's, an archive in their downloads folder.
    archive = installed.dist / "offline.zst"
    archive.write_bytes(archive_of(archive.name, sandbox.offline_entries(VERSION)))
    notes = installed.home / "notes.txt"
    notes.write_text("mine")
    for path in (archive, notes):
        os.chown(path, 65534, 65534)
    writing = [
        ("start_installation", {}),
        ("start_simple_setup", {}),
        ("start_simple_offline_setup", {"version": VERSION, "drive": ""}),
        ("start_offline_installation", {"archives": [archive], "installPath": installed.home / "here"}),
        ("fix_installation", {"id": entry["id"], "extraTools": [], "extraFeatures": []}),
        ("rename_installation", {"id": entry["id"], "newName": "early"}),
        ("remove_installation", {"id": entry["id"]}),
        ("purge_all_installations", {}),
        ("delete_offline_archive", {"path": archive}),
        ("save_config", {"path": installed.home / "saved.toml"}),
        ("write_text_file", {"path": notes, "content": "root's"}),
    ]
    before = take_snapshot(installed.home)

    with Desktop(installed, launcher=(), directory=installed.home) as desktop:
        for command, arguments in writing:
            assert refusal(installed) in desktop.error_of(command, **arguments), command
        [listed] = desktop.invoke("get_installed_versions")
        assert listed["name"] == VERSION

    assert changes_outside([installed.logs], before, take_snapshot(installed.home)) == []
    assert owned_by_root(installed) == []


def test_a_log_file_that_root_names_is_no_new_file_in_a_folder_of_another_user(nobody):
    named = nobody.home / "x.log"
    roots = nobody.root / "roots"
    roots.mkdir()
    # With the user's home, as `sudo -E` leaves it, and with root's own.
    for home in (nobody.home, roots):
        refused = nobody.qob("--log-file", named, "list", launcher=(), environment={"HOME": home}).check(1)
        assert f"{named} would be a new file in a folder of another user, who could not" in refused.stderr, home
    assert list(nobody.home.iterdir()) == []

    # One that the user made takes the records, and stays theirs.
    named.touch()
    os.chown(named, 65534, 65534)
    nobody.qob("--log-file", named, "list", launcher=(), environment={"HOME": roots}).check()
    assert "Listing installed versions" in named.read_text() and named.stat().st_uid == 65534


def test_a_home_that_root_owns_is_no_other_users_to_keep_out(nobody):
    shared = nobody.root / "shared"
    shared.mkdir(mode=0o1777)
    shared.chmod(0o1777)
    missing = nobody.qob("select", VERSION, environment={"HOME": shared}).check(1)
    assert "is the home folder of" not in missing.stderr
    assert "There is no installations file" in missing.stderr


def roots_home(user):
    home = user.root / "roots"
    home.mkdir(exist_ok=True)
    return home


# Where the user's own runs keep what they write of their own accord, as `sudo -E -H` leaves the variables.
USERS_FOLDERS = {
    "XDG_STATE_HOME": ".local/state",
    "XDG_DATA_HOME": ".local/share",
    "XDG_CONFIG_HOME": ".config",
    "XDG_CACHE_HOME": ".cache",
}


@pytest.mark.parametrize("variable", USERS_FOLDERS)
def test_root_with_its_own_home_and_one_of_the_users_folders_refuses_to_write(nobody, sandbox, variable):
    sandbox.keep_tools("compiler")
    folder = nobody.home / USERS_FOLDERS[variable]
    mine = {"HOME": roots_home(nobody), variable: folder}

    refused = nobody.qob("install", "-n", "true", "-i", VERSION, launcher=(), environment=mine).check(1)

    assert (
        f"{folder}, which {variable} names, lies in a folder of the user nobody, but qob runs as root" in refused.stderr
    )
    assert not (nobody.root / "roots/.vantrel").exists()
    assert list(nobody.home.iterdir()) == []


def test_root_with_the_users_folders_leaves_nothing_of_its_own_there(installed):
    mine = {"HOME": roots_home(installed), **{name: installed.home / below for name, below in USERS_FOLDERS.items()}}

    installed.qob("install", "-n", "true", "-i", VERSION, launcher=(), environment=mine).check(1)
    # Root's own installations, of which there are none.
    installed.qob("list", launcher=(), environment=mine).check()
    window = installed.qob("gui", launcher=(), environment=mine, directory=installed.root / "roots").check(101)
    assert "XDG_STATE_HOME names, lies in a folder of the user nobody" in window.stderr

    assert owned_by_root(installed) == []
    # Nothing of root's keeps the user from their own log.
    installed.qob("list", directory="/").check()


@pytest.mark.parametrize("mine", ["home", "data folder"])
def test_root_makes_no_log_folder_in_a_folder_of_another_user(nobody, mine):
    given = {"home": {"HOME": nobody.home}, "data folder": {"XDG_DATA_HOME": nobody.home / ".local/share"}}[mine]
    environment = {"HOME": roots_home(nobody), **given}
    nobody.qob("list", launcher=(), environment=environment, directory=nobody.root / "roots").check()
    assert list(nobody.home.iterdir()) == []


# What the user may put where root's run would log: each leads to a file of root's.
IN_PLACE_OF_THE_USERS_LOG = {
    "link": lambda log, target: log.symlink_to(target),
    "hard link": lambda log, target: os.link(target, log),
    "file of root's": lambda log, target: log.write_text(""),
}


@pytest.mark.parametrize("kind", IN_PLACE_OF_THE_USERS_LOG)
def test_root_logs_in_the_users_folder_only_to_a_plain_file_of_the_user(nobody, kind):
    secret = nobody.root.parent / "secret"
    secret.write_text("root's")
    secret.chmod(0o600)
    subprocess.run([*nobody.launcher, "mkdir", "-p", nobody.logs], check=True)
    log = nobody.logs / "qob.log"
    IN_PLACE_OF_THE_USERS_LOG[kind](log, secret)

    run = nobody.qob("list", launcher=(), directory=nobody.home).check()

    assert secret.read_text() == "root's"
    assert secret.stat().st_nlink == (2 if kind == "hard link" else 1)
    assert log.read_text() == ("" if kind == "file of root's" else "root's")
    [warning] = [line for line in run.stderr.splitlines() if str(log) in line]
    assert "No log file in this run" in warning


def test_root_refuses_a_tools_folder_that_another_user_made_in_a_home_of_roots(nobody, sandbox):
    sandbox.keep_tools("compiler")
    shared = nobody.root.parent / "shared"
    shared.mkdir()
    shared.chmod(0o1777)
    subprocess.run([*nobody.launcher, "mkdir", shared / ".vantrel"], check=True)

    refused = nobody.qob("install", "-n", "true", "-i", VERSION, launcher=(), environment={"HOME": shared}).check(1)

    tools = shared / ".vantrel/tools"
    assert f"{tools}, which HOME names, lies in a folder of the user nobody, but qob runs as root" in refused.stderr
    assert list((shared / ".vantrel").iterdir()) == []
