"""Installations from an offline archive."""

import shutil

import pytest

from harness import wait_until
from sandbox import File, archive_of, script


@pytest.fixture
def pack(sandbox):
    def pack(user, *versions, without=None, extra=()):
        entries = sandbox.offline_entries(*versions, platform=user.platform)
        archive = user.work / "offline.zst"
        archive.write_bytes(archive_of(".zst", [*(each for each in entries if each.path != without), *extra]))
        return archive

    return pack


def install(user, archive, *options):
    return user.qob("--do-not-track", "true", "install", "--use-local-archive", archive, *options)


def statuses(user):
    return {entry["name"]: entry["status"] for entry in user.installations()}


def test_it_makes_no_request_and_gives_a_working_environment_that_can_be_repaired(user, sandbox, pack):
    run = install(user, pack(user, "v5.4.1"), "-i", "v5.3.2", "--version-name", "mine").check()

    checkout = user.base / "mine/qev-orvik"
    assert statuses(user) == {"mine": "finished"}
    assert " - ERROR - " not in run.stderr
    assert not (user.base / "v5.4.1").exists()
    assert (checkout / "docs/index.md").is_symlink()
    assert (user.tools / "vantrel/led-strip").is_dir() and (user.tools / "vantrel/bootloader").is_dir()
    shown = user.qob("--do-not-track", "true", "run", "orvik.py --version && orvik.py build", "mine").check().stdout
    assert "QEV-ORVIK v5.4.1 (orvik-core 1.4.0)\nBuilt with qev-gcc 14.2.0\n" in shown

    # A repair leaves a checkout alone, and takes a lost one from the archive again.
    (checkout / "README.md").write_text("edited")
    names = set(checkout.iterdir())
    user.qob("--do-not-track", "true", "fix", "-p", checkout).check()
    assert set(checkout.iterdir()) == names and (checkout / "README.md").read_text() == "edited"
    shutil.rmtree(checkout)
    user.qob("--do-not-track", "true", "fix", "-p", checkout).check()
    assert set(checkout.iterdir()) == names

    assert statuses(user) == {"mine": "finished"}
    assert sandbox.requests() == []
    assert list(user.temporary.iterdir()) == []


def test_a_version_whose_requirements_do_not_merge_fails_the_run_but_not_the_others(user, pack):
    damaged = File("v5.3.2/qev-orvik/tools/requirements/requirements.bad.txt", b"\xff")
    run = install(user, pack(user, "v5.3.2", "v5.4.1", extra=[damaged]), "-i", "v5.3.2").check(1)

    assert "Error executing CLI: Failed to merge requirements: " in run.stderr
    assert "successfully installed QEV-ORVIK" not in run.stdout
    # The pending entry of the one that failed stays with its copied checkout, for a repair.
    assert statuses(user) == {"v5.3.2": "in_progress", "v5.4.1": "finished"}
    assert (user.base / "v5.3.2/qev-orvik/tools").is_dir()


@pytest.mark.parametrize(
    "content, complaint",
    [
        (None, "Local archive path does not exist: "),
        (b"no archive", "Failed to extract archive: "),
        (archive_of(".zst", [File("config.toml", "= 1")]), "Failed to load config from archive: "),
        (archive_of(".zst", [File("config.toml", "")]), "does not say which versions it holds"),
        (archive_of(".zst", [File("config.toml", 'orvik_versions = [".."]')]), "Failed to copy some ORVIK versions"),
    ],
    ids=["missing", "damaged", "bad settings", "no versions", "a version outside"],
)
def test_an_unusable_archive_ends_the_run_and_its_workspace_goes(user, content, complaint):
    if content:
        (user.work / "offline.zst").write_bytes(content)
    assert complaint in install(user, "offline.zst").check(1).stderr
    assert list(user.temporary.iterdir()) == []


def test_linux_names_the_package_that_is_missing(user, pack):
    user.environment["PATH"] = user.work
    assert "Install the package 'git'" in install(user, pack(user, "v5.4.1")).check(1).stderr


def test_ctrl_c_removes_the_workspace(user, pack):
    python, asked = user.work / "python3", user.work / "asked"
    python.write_bytes(script("", f"touch '{asked}'; exec sleep 600").content)
    python.chmod(0o755)
    arguments = ("install", "--use-local-archive", pack(user, "v5.4.1"))
    running = user.start(user.executable, *arguments, environment={"PATH": f"{user.work}:/usr/bin:/bin"})
    wait_until(asked.exists, running.output)
    assert list(user.temporary.glob("*/config.toml")) != []

    running.interrupt()

    assert running.finish().code != 0
    assert list(user.temporary.iterdir()) == []


def test_windows_takes_git_and_python_from_the_archive_too(windows_user, stand_ins, sandbox, pack):
    user = windows_user
    install(user, pack(user, "v5.4.1")).check()

    assert statuses(user) == {"v5.4.1": "finished"}
    assert (user.tools / "git/cmd/git.exe").exists() and (user.tools / "python/python.exe").exists()
    assert list(user.tools.glob("*.tar.*")) == []
    [copy] = stand_ins.calls("robocopy")
    assert copy.arguments[1].startswith(r"C:\qev\v5.4.1\.qob-")
    assert copy.arguments[2:] == ["/E", "/COPY:DAT", "/R:3", "/W:1", "/NP", "/NFL", "/NDL"]
    assert (user.base / "v5.4.1/qev-orvik/tools/orvik.py").exists()
    [pip] = [call.arguments for call in stand_ins.calls("python") if "install" in call.arguments]
    assert pip[-3:-1] == ["--no-index", "--find-links"] and pip[-1].endswith(r"\wheels_py311")
    assert sandbox.requests() == []
    assert list(user.temporary.iterdir()) == []


def test_windows_asks_the_archive_only_for_what_it_lacks(windows_user, stand_ins, pack):
    stand_ins.put_on_path("git")
    run = install(windows_user, pack(windows_user, "v5.4.1", without="python.tar.gz")).check(1)

    assert "Git not needed, skipping installation" in run.stderr
    assert "Failed to install prerequisites from offline archive: Python archive not found at expected" in run.stderr


def test_what_robocopy_complains_of_is_logged_as_text(windows_user, stand_ins, pack):
    stand_ins.put_on_path("git", "python")
    stand_ins.fail("robocopy")
    run = install(windows_user, pack(windows_user, "v5.4.1")).check(1)

    assert "robocopy failed for version v5.4.1 with exit code 8:  | The stand-in was told to fail" in run.stderr
    assert "Failed to copy some ORVIK versions" in run.stderr
