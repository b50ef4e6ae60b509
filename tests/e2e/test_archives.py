"""Every archive format, and archives that are damaged or hostile."""

import gzip
import random
import subprocess

import pytest

from sandbox import Directory, File, HardLink, Link, archive_of, tar_of
from sandbox.entries import TIMESTAMP

TARS = ["a.tar", "a.tar.gz", "a.tgz", "a.tar.xz", "a.tar.bz2", "a.zst"]
LARGE = random.Random(1).randbytes(700_000)
LONG_NAME = "/".join(["a folder with a long name"] * 11) + "/说明.txt"


def unpack(user, name, content, code=0):
    """Unpacks into the folder "out"; `content` is the archive or its entries."""
    (user.work / name).write_bytes(content if isinstance(content, bytes) else archive_of(name, content))
    user.remember_files()
    run = user.probe("unpack", user.work / name, user.work / "out")
    run.check(code)
    return run


def files_in(folder):
    return {str(path.relative_to(folder)): path.read_bytes() for path in folder.rglob("*") if path.is_file()}


def test_every_format_unpacks_over_what_is_there(any_user):
    for name in [*TARS, "a.TAR", "a.zip", "a.ZIP"]:
        files = {"tool/large": LARGE, "tool/empty": b"", "tool/é中": name.encode(), LONG_NAME: b"deep"}
        entries = [Directory("."), Directory("tool"), Directory("bare"), *(File(*each) for each in files.items())]
        run = unpack(any_user, name, entries)
        assert files_in(any_user.work / "out") == files
        assert (any_user.work / "out/bare").is_dir()
        assert "WARN" not in run.stderr


@pytest.mark.parametrize("name", ["a.tar.gz", "a.zip"])
def test_an_archive_may_be_empty(user, name):
    unpack(user, name, [])


@pytest.mark.parametrize("name", ["a.tar.xz", "a.zip"])
def test_execute_bits_and_links_are_kept_but_no_set_id_bits(user, name):
    entries = [File("bin/cc", "cc", 0o6755), File("notes"), Link("bin/中", "cc"), Link("alias", "bin"), File("alias/ld")]
    unpack(user, name, entries)
    out = user.work / "out"
    assert [(out / file).stat().st_mode & 0o7100 for file in ("bin/cc", "notes")] == [0o100, 0]
    assert str((out / "bin/中").readlink()) == "cc"
    assert (out / "bin/ld").is_file()


def test_a_tar_keeps_times_and_hard_links(any_user):
    unpack(any_user, "a.tar", [File("cc", "cc"), HardLink("bin/gcc", "./cc"), HardLink("cc", "cc")])
    assert (any_user.work / "out/bin/gcc").samefile(any_user.work / "out/cc")
    assert (any_user.work / "out/cc").stat().st_mtime == TIMESTAMP


def test_sparse_files_and_gzip_in_several_members_come_out_whole(user):
    with (user.work / "sparse").open("wb") as file:
        file.seek(1_000_000)
        file.write(b"middle")
        file.truncate(2_000_000)
    tar = subprocess.run(["tar", "cS", "sparse"], cwd=user.work, capture_output=True, check=True).stdout
    unpack(user, "a.tgz", gzip.compress(tar[:700]) + gzip.compress(tar[700:]) + bytes(100))
    assert files_in(user.work / "out") == {"sparse": (user.work / "sparse").read_bytes()}


def test_the_name_alone_chooses_the_format(user):
    for name in ["a.TGZ", "A.TAR.GZ", "a.gz", "a.xz", "a.7z", ".tar"]:
        assert unpack(user, name, archive_of("a.tgz", [File("file")]), code=1).stdout == "Unsupported archive format"
    for name in ["a.tar.gz", "a.tar.xz", "a.zip"]:
        assert unpack(user, name, tar_of([File("file")]), code=1).stdout.startswith("IO error: ")
    assert files_in(user.work / "out") == {}


@pytest.mark.parametrize("name", ["a.tar.gz", "a.tar.xz", "a.tar.bz2", "a.zst", "a.zip"])
def test_a_damaged_archive_is_never_a_success(user, name):
    whole = archive_of(name, [File("large", LARGE)])
    middle = len(whole) // 2
    unpack(user, name, whole[:middle], code=1)
    unpack(user, name, whole[:-3], code=1)
    # Random bytes are stored as they are, so only the checksum can tell.
    unpack(user, name, whole[:middle] + bytes([whole[middle] ^ 1]) + whole[middle + 1 :], code=1)


def test_a_file_in_the_place_of_a_directory_is_a_failure(user):
    for entries in [[Directory("a"), File("a")], [File("b"), File("b/file")]]:
        assert unpack(user, "a.tar.bz2", entries, code=1).stdout.startswith("IO error: ")


def test_a_name_of_absurd_depth_is_an_error_and_no_crash(user):
    assert unpack(user, "a.tar", [File("a/" * 40_000 + "file")], code=1).stdout.startswith("IO error: ")
    # Deeper than Python's own removal can go, which would fail a later run's clean-up of old test folders.
    user.run("rm", "-rf", user.work / "out").check()


def test_only_bzip2_goes_on_after_a_link_that_cannot_be_made(any_user):
    entries = [HardLink("link", "missing"), File("later")]
    unpack(any_user, "a.tar.gz", entries, code=1)
    log = unpack(any_user, "a.tar.bz2", entries).stderr
    assert "tar unpack had issues" in log and "Continuing anyway." in log
    assert ("on Windows" in log) == any_user.is_windows
    assert files_in(any_user.work / "out") == {"later": b""}


@pytest.mark.parametrize("name", ["a.tar.bz2", "a.zip"])
def test_a_rooted_name_stays_inside(any_user, name):
    unpack(any_user, name, [File("/rooted/file", "inside")])
    assert any_user.changes_outside([any_user.work / "out"]) == []
    assert (any_user.work / "out/rooted/file").read_text() == "inside"


@pytest.mark.parametrize("name", ["a.tar.bz2", "a.zip"])
def test_a_name_that_leads_outside_ends_the_unpacking_and_is_named(any_user, name):
    outside = ["../victim", "a/../../victim"]
    if name == "a.zip" or any_user.is_windows:
        outside += ["..\\victim"]
    if any_user.is_windows:
        outside += [".. /victim"]
    for each in outside:
        run = unpack(any_user, name, [File("first"), File(each, "evil"), File("last")], code=1)
        # The zip reader gives "\\" as "/".
        shown = each.replace("\\", "/") if name == "a.zip" else each
        assert f"'{shown}' leads outside the destination" in run.stdout
        assert any_user.changes_outside([any_user.work / "out"]) == []
        assert not (any_user.work / "out/last").exists()


THROUGH_LINK = [Link("up", ".."), File("up/victim", "evil")]
HOSTILE_LINKS = {
    "file through a link": THROUGH_LINK,
    "folder through a link": [Link("up", ".."), File("up/new/file")],
    "link through a link": [Link("up", ".."), Link("up/victim", "elsewhere")],
    "chain of links": [Link("here", "."), Link("up", "here/.."), File("up/victim", "evil")],
    "link changed after use": [Directory("in"), Link("up", "in"), File("up/file"), *THROUGH_LINK],
    "hard link": [HardLink("hard", "../victim")],
    "hard link through a link": [Link("up", ".."), HardLink("hard", "up/victim")],
}


@pytest.mark.parametrize("name", ["a.tar.bz2", "a.zst"])
@pytest.mark.parametrize("entries", HOSTILE_LINKS.values(), ids=HOSTILE_LINKS)
def test_a_link_that_is_used_to_reach_outside_ends_the_unpacking(user, name, entries):
    (user.work / "victim").write_text("safe")
    assert "outside the destination" in unpack(user, name, entries, code=1).stdout
    assert user.changes_outside([user.work / "out"]) == []
    assert (user.work / "victim").stat().st_nlink == 1


def test_a_link_in_the_place_of_an_entry_is_replaced(user):
    (user.work / "victim").write_text("safe")
    links = [Link("file", "../victim"), Link("up", "..")]
    unpack(user, "a.tar", [*links, File("file", "new"), Directory("up"), File("up/victim", "new")])
    assert files_in(user.work / "out") == {"file": b"new", "up/victim": b"new"}
    assert user.changes_outside([user.work / "out"]) == []


def test_on_windows_a_link_in_a_zip_becomes_a_file(windows_user):
    unpack(windows_user, "a.zip", [Link("link", "../target")])
    assert files_in(windows_user.work / "out") == {"link": b"../target"}


def test_on_windows_powershell_has_the_last_word_on_a_damaged_zip(windows_user):
    powershell = windows_user.probe_executable("failing_powershell")
    windows_user.put_program(powershell, r"C:\Program Files\PowerShell\7\pwsh.exe")
    run = unpack(windows_user, "it's [1].zip", b"no zip", code=1)
    assert "ZipArchive decompression failed: Zip error: " in run.stderr
    assert run.stdout.startswith("IO error: PowerShell decompression failed: ")
    assert r"-LiteralPath 'C:\work\it''s [1].zip' -DestinationPath 'C:\work\out' -Force -ErrorAction Stop" in run.stdout
