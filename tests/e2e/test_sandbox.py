"""The sandbox, judged by clients that are not ours, so that a failure elsewhere is qob's."""

import hashlib
import json

import pytest

from sandbox import CutShort, HangUp, NoLength, Stall, Status, WrongBytes
from sandbox.tools import LINUX


@pytest.mark.parametrize("https", [False, True])
def test_git_clones_the_pinned_submodules_through_the_proxy(sandbox, user, https):
    proxy = sandbox.start_proxy()
    user.environment.update(http_proxy=proxy.url, https_proxy=proxy.url)
    url = sandbox.repository("vantrel/qev-orvik").url

    user.run("git", "clone", "--depth=1", "--branch=v5.4.1", "--recursive", "--shallow-submodules", url).check()

    checkout = user.work / "qev-orvik"
    assert [file.read_text() for file in checkout.rglob("REVISION")] == ["pinned\n"] * 3
    assert (checkout / "docs/index.md").read_text() == "# QEV-ORVIK v5.4.1\n"
    assert user.run(checkout / "tools/check.sh").stdout == "checked\n"
    for repository in sandbox.git.repositories.values():
        user.run("git", "-C", repository.path, "fsck", "--strict").check()
    assert {request.method for request in proxy.requests} == ({"CONNECT"} if https else {"GET", "POST"})


@pytest.mark.parametrize("https", [True])
def test_pip_builds_an_environment_in_which_the_framework_runs(sandbox, user):
    user.run("git", "clone", "--recursive", sandbox.repository("vantrel/qev-orvik").url, ".").check()
    user.run("python3", "-m", "venv", "venv").check()
    constraints = f"{sandbox.download_server}/dl/qev-orvik/qevorvik.constraints.v6.0.txt"
    indexes = ["--index-url", f"{sandbox.download_server}/pypi/", "--extra-index-url", f"{sandbox.pypi}/simple"]

    core = "tools/requirements/requirements.core.txt"
    user.run("venv/bin/pip", "install", "-r", core, "-c", constraints, *indexes).check()

    assert "(orvik-core 1.4.0)" in user.run("venv/bin/python", "tools/orvik.py", "--version").stdout
    user.run("venv/bin/python", "components/qevtool_py/qevtool/qevtool.py").check()
    user.run("venv/bin/kepplet", "cooking", "stock", environment={"ORVIK_TOOLS_PATH": user.work}).check()


def test_the_catalogue_describes_the_archives_and_their_programs_run(sandbox, user):
    raw = f"{sandbox.mirror}/vantrel/qev-orvik/raw/release/v5.4/tools/tools.json"
    for tool in json.loads(user.run("curl", "-fsS", raw).stdout)["tools"]:
        version = tool["versions"][0]
        download = version.get(LINUX) or version["any"]
        archive, folder = user.work / download["url"].rpartition("/")[2], user.work / tool["name"]
        user.run("curl", "-fsSO", download["url"].replace(sandbox.github, f"{sandbox.mirror}/github_assets")).check()
        assert hashlib.sha256(archive.read_bytes()).hexdigest() == download["sha256"]

        user.run("python3", "-m", "zipfile" if archive.suffix == ".zip" else "tarfile", "-e", archive, folder).check()
        if program := tool["version_cmd"][0]:
            container = tool["name"] if tool.get("strip_container_dirs") else ""
            assert version["name"] in user.run("sh", folder / container / "bin" / program).stdout


def test_a_listed_offline_archive_holds_a_whole_checkout(sandbox, user):
    listed = json.loads(sandbox.content("/dl/qob/offline_archives.json"))[0]
    user.run("curl", "-fsS", "-o", "offline.zst", f"{sandbox.download_server}/dl/qob/{listed['filename']}").check()
    assert (user.work / "offline.zst").stat().st_size == listed["size"]
    names = user.run("tar", "--zstd", "-tf", "offline.zst").stdout
    assert f"{listed['version']}/qev-orvik/components/qevtool_py/qevtool/vendor/tinycrc/crc.c" in names


@pytest.mark.parametrize("https", [False, True])
@pytest.mark.parametrize(
    "fault, curl_code, intact",
    [
        (Status(503), 22, False),
        (CutShort(), 18, False),
        (HangUp(), 52, False),
        (WrongBytes(), 0, False),
        (NoLength(), 0, True),
    ],
)
def test_a_fault_strikes_only_as_often_as_it_was_asked_to(sandbox, user, fault, curl_code, intact):
    url = sandbox.publish("/file", "content")
    sandbox.inject("/file", fault, times=1)
    first, second = (user.run("curl", "-fsS", url) for _ in range(2))
    assert (first.code, first.stdout == "content", second.stdout) == (curl_code, intact, "content")


def test_a_stalled_request_goes_on_once_it_is_released(sandbox, user):
    stall = sandbox.inject("/file", Stall(in_body=True))
    curl = user.start("curl", "-fsSN", sandbox.publish("/file", "one\ntwo\n"))
    curl.wait_for("one")
    assert "two" not in curl.output()
    stall.release()
    assert curl.finish().stdout == "one\ntwo\n"
