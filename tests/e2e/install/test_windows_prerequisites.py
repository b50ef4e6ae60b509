"""Where Git and Python come from on a Windows machine that lacks them."""

import hashlib

import pytest

from sandbox import File, Status, WrongBytes, archive_of
from sandbox.windows import (
    GIT_LATEST_RELEASE_PATH,
    GIT_MANIFEST_PATH,
    GIT_NAME,
    GIT_PATH,
    GIT_RELEASE_PATH,
    PYTHON_NAME,
    PYTHON_PATH,
    PYTHON_RELEASE_PATH,
)

# The first step after the two prerequisites fails at once with it: no mirror answers.
STOP = ("-i", "stop", "-m", "http://127.0.0.1:1", "--orvik-mirror", "http://127.0.0.1:1", "--pypi-mirror", "none")


@pytest.fixture
def install(windows_user, stand_ins):
    return lambda: windows_user.qob("install", "-a", "true", *STOP).check(1).stderr


def name_in_manifest(sandbox, name):
    """Without a digest."""
    sandbox.publish(GIT_MANIFEST_PATH, {"x86_64": {"filename": name, "url": sandbox.download_server + GIT_PATH}})


def test_github_steps_in_for_a_manifest_with_a_path_and_a_python_with_another_digest(sandbox, windows_user, install):
    name_in_manifest(sandbox, r"..\planted.tar.bz2")
    sandbox.inject(PYTHON_PATH, WrongBytes())

    assert "Python installed successfully" in install()

    assert sandbox.requests(GIT_PATH) == []
    assert len(sandbox.requests(GIT_LATEST_RELEASE_PATH, agent="qev-orvik-installer")) == 1
    assert len(sandbox.requests(GIT_RELEASE_PATH)) == len(sandbox.requests(PYTHON_RELEASE_PATH)) == 1
    assert (windows_user.tools / "git/cmd/git.exe").exists()


def another_digest(sandbox):
    sandbox.inject(GIT_PATH, WrongBytes())


def another_digest_on_github(sandbox):
    sandbox.inject(GIT_MANIFEST_PATH, Status(404))
    sandbox.inject(GIT_RELEASE_PATH, WrongBytes())


def a_path_as_asset_name(sandbox):
    sandbox.inject(GIT_MANIFEST_PATH, Status(200, "[]"))
    sandbox.publish(GIT_LATEST_RELEASE_PATH, {"assets": [{"name": "Git-/../64-bit.tar.bz2"}]})


def no_fitting_asset(sandbox):
    sandbox.inject(GIT_MANIFEST_PATH, Status(200, "no JSON"))
    names = ("Git-2-arm64.tar.bz2", "MinGit-2-64-bit.tar.bz2", "Git-2-64-bit.exe")
    sandbox.publish(GIT_LATEST_RELEASE_PATH, {"assets": [7, *({"name": name} for name in names)]})


def a_damaged_archive(sandbox):
    name_in_manifest(sandbox, GIT_NAME)
    sandbox.publish(GIT_PATH, b"no archive")


@pytest.mark.parametrize(
    "arrange, complaint, left",
    [
        (another_digest, "Failed to download Git: SHA-256 mismatch", []),
        (another_digest_on_github, "Failed to download Git: SHA-256 mismatch", []),
        (a_path_as_asset_name, "Invalid file name for the Git archive", []),
        (no_fitting_asset, "Could not find Git tar.bz2 asset for architecture '64-bit'", []),
        (a_damaged_archive, "Failed to extract Git archive: ", [GIT_NAME]),
    ],
)
def test_a_git_that_cannot_be_had_never_gets_onto_path(
    sandbox, windows_user, stand_ins, install, arrange, complaint, left
):
    arrange(sandbox)
    assert f"Failed to install git: {complaint}" in install()
    assert [file.name for file in windows_user.tools.glob("*.tar.bz2")] == left
    assert stand_ins.added_to_path() == []


def test_a_python_with_another_digest_is_deleted_unopened(sandbox, windows_user, stand_ins, install):
    stand_ins.put_on_path("git")
    sandbox.inject(PYTHON_NAME.partition("+")[0], WrongBytes())

    assert f"Failed to download Python from {sandbox.github}{PYTHON_RELEASE_PATH}: SHA-256 mismatch" in install()
    assert list(windows_user.tools.glob("*python*")) == []


def test_a_python_archive_without_an_interpreter(sandbox, windows_user, stand_ins, install):
    stand_ins.put_on_path("git")
    archive = archive_of(PYTHON_NAME, [File("python/LICENSE.txt")])
    sandbox.publish(PYTHON_PATH, archive)
    windows_user.environment["QOB_PYTHON_SHA256"] = hashlib.sha256(archive).hexdigest()

    assert r"Failed to install python: python.exe not found in C:\Vantrel\tools." in install()


def test_a_new_python_must_pass_the_checks_too(stand_ins, install):
    stand_ins.put_on_path("git")
    stand_ins.fail("ctypes")
    assert "Python installation failed" in install()


def test_nothing_is_installed_while_powershell_is_blocked(sandbox, stand_ins, install):
    stand_ins.fail("powershell.exe")
    assert "Unable to execute PowerShell to verify prerequisites" in install()
    assert sandbox.requests("/dl/qob/tools/") == []


def test_a_check_that_cannot_run_after_the_install_is_no_success(windows_user, stand_ins, install):
    stand_ins.fail(r"\tools\git\cmd")  # Every script carries the PATH of qob.exe, which holds this once Git is in.
    stand_ins.block_shell()

    output = install()

    assert (windows_user.tools / "git/cmd/git.exe").exists()
    assert "Basic shell execution failed on this system. Unable to verify prerequisites." in output
    assert "Please try again with the --skip-prerequisites-check flag." in output
    assert "All prerequisites are satisfied!" not in output


def test_a_relative_tools_folder_goes_onto_path_as_an_absolute_one(windows_user, stand_ins):
    windows_user.qob("install", "-a", "true", "--tool-install-folder-name", "tools", *STOP).check(1)

    tools = windows_user.host_path(windows_user.work / "tools")
    assert stand_ins.added_to_path() == [rf"{tools}\git\cmd", rf"{tools}\git\bin", rf"{tools}\python"]


def test_an_environment_begun_before_the_checks_installed_python_is_made_with_that_python(windows_user, stand_ins):
    stand_ins.put_on_path("git", "python")
    stand_ins.fail(r"programs\python")

    windows_user.qob("install", "-a", "true").check()

    made = [call for call in stand_ins.calls("python") if call.arguments[:2] == ["-m", "venv"]]
    assert str(made[-1].program) == r"C:\Vantrel\tools\python\python"
    assert made[-1].arguments[2].endswith(r"\venv")


def test_a_git_and_a_python_that_a_run_left_in_the_tools_folder_serve_the_next(sandbox, windows_user, install):
    install()
    sandbox.forget_requests()

    output = install()

    assert sandbox.requests(GIT_RELEASE_PATH) == sandbox.requests(PYTHON_RELEASE_PATH) == []
    assert r"Using the git that the tools folder holds: C:\Vantrel\tools\git" in output


def test_a_git_and_a_python_that_a_killed_run_left_half_unpacked_are_unpacked_again(windows_user, install):
    # As a run killed while it unpacked leaves them: what the search for the program finds is there, the rest not yet.
    for name, program in (("git", "git/bin/git.exe"), ("python", "python/python.exe")):
        (windows_user.tools / program).parent.mkdir(parents=True)
        (windows_user.tools / program).write_bytes(b"MZ")
        (windows_user.tools / f".{name}.unfinished").touch()

    output = install()

    assert "Using the git" not in output and "Using the python" not in output
    assert "Git installed successfully" in output and "Python installed successfully" in output
    assert (windows_user.tools / "git/cmd/git.exe").exists()
    assert list(windows_user.tools.glob(".*.unfinished")) == []
