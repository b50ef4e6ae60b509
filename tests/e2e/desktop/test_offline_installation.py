"""Installations from offline archives: the user's own, and those that the one-click set-up downloads."""

import json
from pathlib import Path

import pytest

from harness import Desktop
from harness.recorded import activation_script
from sandbox import File, Status, archive_of
from sandbox.offline import PLATFORM_TAGS
from sandbox.tools import LINUX

LIST = "/dl/qob/offline_archives.json"
PLATFORM = PLATFORM_TAGS[LINUX]


def write_archive(user, entries):
    file = user.work / "offline.zst"
    file.write_bytes(archive_of(file.name, entries))
    return file


def listed(version="v1", **fields):
    return {"version": version, "platform": PLATFORM, "filename": "x.zst", "status": "success", **fields}


def test_an_archive_of_two_versions_is_installed_without_a_request(user, sandbox):
    archive = write_archive(user, sandbox.offline_entries("v5.4.1", "v5.3.2"))
    user.dist.mkdir(parents=True)
    (user.dist / "notes.txt").write_text("mine")
    with Desktop(user, do_not_track=True) as desktop:
        desktop.invoke("set_cleanup", cleanup=True)
        desktop.invoke("start_offline_installation", archives=[archive], installPath="here")

        marks = ("Processing QEV", "Installing development", "Configuring development", "Finalizing", "Saving IDE")
        shown = [each["percentage"] for each in desktop.progress if each["message"].startswith(marks)]
        assert shown == [40, 47, 55, 80, 62, 62, 55, 70, 80, 85]
        assert desktop.stages[-1] == "complete"
        assert desktop.log("error") == []

    assert sandbox.requests() == []
    assert [(Path(entry["path"]), entry["status"]) for entry in user.installations()] == [
        (user.work / "here" / version / "qev-orvik", "finished") for version in ("v5.4.1", "v5.3.2")
    ]
    assert [file.name for file in user.dist.iterdir()] == ["notes.txt"]
    assert list(user.temporary.iterdir()) == []
    run = user.qob("run", "orvik.py --version && orvik.py build", "v5.3.2").check()
    assert run.stdout.endswith("QEV-ORVIK v5.3.2 (orvik-core 1.4.0)\nBuilt with qev-gcc 14.2.0\n")


def test_a_version_that_fails_keeps_the_one_before_it_finished_and_its_own_entry_for_a_repair(
    any_user, sandbox, request
):
    user = any_user
    if user.is_windows:
        request.getfixturevalue("stand_ins")
    archive = write_archive(user, sandbox.offline_entries("v5.4.1", "v5.3.2", platform=user.platform))
    # Where the second version's script would go.
    (user.tools / activation_script(user, "v5.3.2")).mkdir(parents=True)

    with Desktop(user) as desktop:
        reply = desktop.error_of("start_offline_installation", archives=[archive], installPath="")
        unfinished = desktop.invoke("check_incomplete_installations")

    assert reply.startswith("Failed to setup tools: Failed to create ")
    first, second = user.installations()
    assert [(entry["name"], entry["status"]) for entry in (first, second)] == [
        ("v5.4.1", "finished"),
        ("v5.3.2", "in_progress"),
    ]
    assert [(entry["id"], entry["atWork"]) for entry in unfinished] == [(second["id"], False)]
    assert json.loads(user.installations_file.read_text())["orvikSelectedId"] == first["id"]
    user.qob("run", "orvik.py --version", "v5.4.1").check()


def leftovers_in(temporary):
    """What is in the temporary folder but the window's own, which its children get as theirs while it runs: that
    must hold nothing once an installation has ended."""
    own = [entry for entry in temporary.iterdir() if entry.name.startswith(".qob-") and entry.is_dir()]
    entries = list(temporary.iterdir())
    return entries if len(own) != 1 else [entry for entry in entries if entry != own[0]] + list(own[0].iterdir())


def test_what_cannot_be_installed_ends_with_an_error_and_no_entry(desktop, sandbox, outcomes):
    user, whole = desktop.user, sandbox.offline_entries("v5.4.1")
    junk = user.work / "junk"
    junk.write_text("no archive")

    def error_of(*archives, path="", left=()):
        desktop.forget_events()
        reply = desktop.error_of("start_offline_installation", archives=archives, installPath=path)
        assert desktop.stages[-1] == "error"
        assert not desktop.invoke("is_installing")
        assert [(entry["name"], entry["status"]) for entry in user.installations()] == list(left)
        assert leftovers_in(user.temporary) == []
        return reply

    def error_without(part, left=()):
        return error_of(write_archive(user, [entry for entry in whole if not entry.path.startswith(part)]), left=left)

    assert error_of() == "No archives provided for offline installation"
    assert error_of("gone.zst", junk) == "Archive file does not exist: gone.zst"
    assert error_of(junk, path=junk) == "Installation path not available"
    assert error_of(junk).startswith("Failed to use offline archive: ")
    assert error_of(write_archive(user, [File("config.toml", "orvik_versions = []")])).startswith("Failed to use")
    assert error_without("v5.4.1/").startswith("Failed to copy QEV-ORVIK from offline archive: ")
    # What the checkouts left are recorded for a repair, and not installed over.
    unfinished = [("v5.4.1", "in_progress")]
    (user.tools / "activate_orvik_v5.4.1.sh").mkdir(parents=True)
    setup = error_of(write_archive(user, whole), path=user.work / "elsewhere", left=unfinished)
    assert setup.startswith("Failed to setup tools: Failed to create activation script")
    assert error_without("dist/", left=2 * unfinished).startswith("Failed to copy tool directory: ")
    again = error_of(write_archive(user, whole), left=2 * unfinished)
    assert again.startswith("A run of qob that was stopped left v5.4.1 unfinished at ")
    two = write_archive(user, [File("config.toml", 'orvik_versions = ["v5.4.1", "v5.3.2"]')])
    assert "cannot both be installed in" in error_of(two, path=user.base / "v5.4.1/qev-orvik", left=2 * unfinished)
    assert "offline archive_invalid installer extract" in outcomes(10)


def test_an_installed_version_is_not_installed_over_whether_its_folder_is_the_default_or_chosen(desktop, sandbox):
    user = desktop.user
    archive = write_archive(user, sandbox.offline_entries("v5.4.1"))
    desktop.invoke("start_offline_installation", archives=[archive], installPath="")
    [entry] = desktop.invoke("get_installed_versions")
    assert desktop.invoke("rename_installation", id=entry["id"], newName="mine")
    user.remember_files()

    for path in ("", user.base):
        desktop.forget_events()
        reply = desktop.error_of("start_offline_installation", archives=[archive], installPath=path)
        assert (reply, desktop.progress[-1]["detail"]) == ("Installation path not available", f"Path: {user.base}")
        assert desktop.stages[-1] == "error" and not desktop.invoke("is_installing")

    assert [(each["id"], each["name"]) for each in user.installations()] == [(entry["id"], "mine")]
    assert user.changes_outside([user.logs]) == []


def test_the_list_offers_this_host_s_sound_archives_newest_first(desktop, sandbox):
    hostile = [listed(filename=name) for name in ("", ".", "..", "../x", "a\\b", "C:x")]
    unfit = [listed(status="failed"), listed(platform="windows-x64")]
    sandbox.publish(LIST, [*map(listed, ("5.4", "master", "5.10", "5.4.1")), *hostile, *unfit])

    archives = desktop.invoke("get_offline_archives")

    assert [archive["version"] for archive in archives] == ["5.10", "5.4.1", "5.4", "master"]
    assert (archives[0]["size"], archives[0]["url"]) == (0, f"{sandbox.download_server}/dl/qob/x.zst")
    sandbox.publish(LIST, [{"version": "5.4"}])
    assert desktop.error_of("get_offline_archives").startswith("Failed to parse offline archive manifest: ")
    sandbox.inject(LIST, Status(404))
    assert desktop.error_of("get_offline_archives") == "Failed to fetch offline archive manifest: HTTP 404 Not Found"


def test_the_one_click_set_up_downloads_and_installs_and_its_archive_can_be_deleted(desktop, outcomes):
    archive = Path(desktop.invoke("start_simple_offline_setup", version="v5.3.2", drive=None))

    assert desktop.stages[:3] == ["download", "checking", "extract"] and desktop.stages[-1] == "complete"
    assert [(entry["name"], entry["status"]) for entry in desktop.user.installations()] == [("v5.3.2", "finished")]
    assert outcomes() == ["simple"]
    assert archive.parent == desktop.user.logs.parent / "offline_archives"
    assert desktop.error_of("delete_offline_archive", path=archive.parent).startswith("Failed to delete archive: ")
    for _ in range(2):
        desktop.invoke("delete_offline_archive", path=archive)
        assert not archive.exists()


@pytest.mark.parametrize(
    "size, cached, downloads, reply",
    [
        (4, "junk", 0, "Failed to use offline archive: "),
        (4, "ju", 1, "Failed to use offline archive: "),
        (0, "", 1, "Failed to use offline archive: "),
        (9, "", 1, "Downloaded archive size mismatch for x.zst: expected 9, got 4"),
    ],
)
def test_only_a_file_of_the_listed_size_is_taken(desktop, sandbox, size, cached, downloads, reply):
    """The file is no archive, so that a set-up which takes it ends at once."""
    sandbox.publish(LIST, [listed(size=size)])
    sandbox.publish("/dl/qob/x.zst", "junk")
    file = desktop.user.logs.parent / "offline_archives/x.zst"
    file.parent.mkdir(parents=True)
    file.write_text(cached)

    assert desktop.error_of("start_simple_offline_setup", version="v1").startswith(reply)
    assert len(sandbox.requests("x.zst")) == downloads


def test_an_archive_that_cannot_be_had_is_an_error(desktop, sandbox, outcomes):
    sandbox.publish(LIST, [listed()])
    assert desktop.error_of("start_simple_offline_setup", version="V1") == f"No offline package for V1 on {PLATFORM}"
    assert desktop.error_of("start_simple_offline_setup", version="v1").startswith("Download failed: ")
    assert desktop.stages == ["download", "error"]
    assert "simple network environment download" in outcomes(2)


def test_on_windows_the_chosen_drive_holds_for_this_installation_only(windows_user, stand_ins):
    drive = windows_user.add_drive("e")
    with Desktop(windows_user) as desktop:
        assert desktop.invoke("get_available_drives")[:2] == ["C:", "E:"]
        before = desktop.invoke("get_settings")

        desktop.invoke("start_simple_offline_setup", version="v5.4.1", drive=" e: ")

        assert desktop.log("error") == []
        assert desktop.invoke("get_settings") == before
    [entry] = windows_user.installations()
    assert (entry["path"][:3], entry["orvikToolsPath"][:3], entry["status"]) == ("E:\\", "E:\\", "finished")
    assert list(drive.rglob("qev-gcc.exe"))
