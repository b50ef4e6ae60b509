"""A login in an address reaches its server, and no file or command line keeps it."""

import base64
import shutil

import pytest

from sandbox import Password, Status
from sandbox.distribution import TOOLS_MIRROR_PREFIX

LOGIN, PASSWORD = "me", "s3cret"
NOT_SAVED = "were not saved"

# Every Python that starts notes its command line, pip's among them.
RECORDER = """import os
with open(os.environ["COMMAND_LINES"], "ab") as log:
    log.write(open("/proc/self/cmdline", "rb").read().replace(b"\\0", b" ") + b"\\n")
"""


def record_command_lines(user):
    """In one file, which git's trace shares."""
    folder = user.root / "recorder"
    folder.mkdir()
    (folder / "sitecustomize.py").write_text(RECORDER)
    log = user.root / "command_lines.log"
    user.environment.update(PYTHONPATH=folder, COMMAND_LINES=log, GIT_TRACE=log)
    return log


def files_with_password(user):
    """Every file of the user, with the settings that the installations file holds encoded."""
    found = [path for path in user.root.rglob("*") if path.is_file() and PASSWORD.encode() in path.read_bytes()]
    for entry in user.installations():
        if PASSWORD.encode() in base64.b64decode(entry.get("installationConfig", "")):
            found.append(entry["id"])
    return found


def logged_in(sandbox):
    """The kinds of request that the mirror answered for its login."""
    kinds = {"git-upload-pack": "git", TOOLS_MIRROR_PREFIX: "tools", "/pypi/simple": "pip"}
    asked = [request for request in sandbox.requests(host="mirror") if "Authorization" in request.headers]
    return {kind for part, kind in kinds.items() for request in asked if part in request.path}


@pytest.mark.parametrize("client", ["built-in", "system"])
def test_a_login_in_the_mirrors_reaches_each_program_and_a_repair_finds_it_in_the_netrc_file(user, sandbox, client):
    if client == "system":
        sandbox.inject("", Status(500), agent="libgit2")
    sandbox.inject("", Password(LOGIN, PASSWORD), host="mirror")
    command_lines = record_command_lines(user)
    mirror = sandbox.mirror.replace("://", f"://{LOGIN}:{PASSWORD}@")
    mirrors = ["--orvik-mirror", mirror, "-m", mirror + TOOLS_MIRROR_PREFIX, "--pypi-mirror", mirror + "/pypi/simple"]

    run = user.qob("install", "-i", "v5.4.1", *mirrors).check()

    assert run.stdout.count(NOT_SAVED) == 1 and str(user.home / ".netrc") in run.stdout
    assert logged_in(sandbox) == {"git", "tools", "pip"}
    assert (user.work / "qob_config.toml").exists() and b" -m pip install " in command_lines.read_bytes()
    assert (b"built-in: git clone " in command_lines.read_bytes()) == (client == "system")
    assert files_with_password(user) == []

    [entry] = user.installations()
    shutil.rmtree(user.tools / "python")
    shutil.rmtree(user.tools / "compiler")
    shutil.rmtree(user.dist)
    sandbox.forget_requests()
    (user.home / ".netrc").write_text(f"machine 127.0.0.1\n  login {LOGIN}\n  password {PASSWORD}\n")
    fixed = user.qob("fix", "-p", entry["path"]).check()
    assert NOT_SAVED not in fixed.stdout
    assert logged_in(sandbox) == {"tools", "pip"}
    assert PASSWORD.encode() not in command_lines.read_bytes()
