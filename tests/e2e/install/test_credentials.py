"""A login in an address or the netrc file reaches its server and no other, and no file or command line keeps it."""

import base64
import shutil

import pytest

from sandbox import Password, Status
from sandbox.distribution import TELEMETRY_PATH, TOOLS_MIRROR_PREFIX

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
    """Every file that qob may write, with the settings that the installations file holds encoded."""
    folders = {user.home, user.work, user.base, user.tools.parent, user.dist, user.temporary}
    files = {path for folder in folders for path in folder.rglob("*") if path.is_file()}
    found = [path for path in files if PASSWORD.encode() in path.read_bytes()]
    for entry in user.installations():
        if PASSWORD.encode() in base64.b64decode(entry.get("installationConfig", "")):
            found.append(entry["id"])
    return found


def logged_in(sandbox):
    """The kinds of request that the mirror answered for its login."""
    kinds = {"git-upload-pack": "git", TOOLS_MIRROR_PREFIX: "tools", "/pypi/simple": "pip"}
    asked = [request for request in sandbox.requests(host="mirror") if "Authorization" in request.headers]
    return {kind for part, kind in kinds.items() for request in asked if part in request.path}


def mirror_options(sandbox, with_login=True):
    mirror = sandbox.mirror.replace("://", f"://{LOGIN}:{PASSWORD}@") if with_login else sandbox.mirror
    sandbox.inject("", Password(LOGIN, PASSWORD), host="mirror")
    return ["--orvik-mirror", mirror, "-m", mirror + TOOLS_MIRROR_PREFIX, "--pypi-mirror", mirror + "/pypi/simple"]


def make_repair_download(user, sandbox):
    shutil.rmtree(user.tools / "compiler")
    shutil.rmtree(user.dist)
    sandbox.forget_requests()


@pytest.mark.parametrize("client", ["built-in", "system"])
def test_a_login_in_the_mirrors_reaches_each_program_and_a_repair_finds_it_in_the_netrc_file(user, sandbox, client):
    if client == "system":
        sandbox.inject("", Status(500), agent="libgit2")
    command_lines = record_command_lines(user)

    run = user.qob("install", "-i", "v5.4.1", *mirror_options(sandbox)).check()

    assert run.stdout.count(NOT_SAVED) == 1 and str(user.home / ".netrc") in run.stdout
    assert logged_in(sandbox) == {"git", "tools", "pip"}
    assert (user.work / "qob_config.toml").exists() and b" -m pip install " in command_lines.read_bytes()
    assert (b"built-in: git clone " in command_lines.read_bytes()) == (client == "system")
    assert files_with_password(user) == []

    [entry] = user.installations()
    shutil.rmtree(user.tools / "python")
    make_repair_download(user, sandbox)
    (user.home / ".netrc").write_text(f"machine 127.0.0.1\n  login {LOGIN}\n  password {PASSWORD}\n")
    fixed = user.qob("fix", "-p", entry["path"]).check()
    assert NOT_SAVED not in fixed.stdout
    assert logged_in(sandbox) == {"tools", "pip"}
    assert PASSWORD.encode() not in command_lines.read_bytes()


def test_windows_keeps_the_login_out_of_its_files_scripts_and_command_lines_and_a_repair_reads_netrc(
    windows_user, stand_ins, sandbox
):
    user = windows_user
    stand_ins.put_on_path("git", "python")
    checkout = user.base / "v5.4.1/qev-orvik"

    run = user.qob("install", "-i", "v5.4.1", "--create-bat-activation-script", "true", *mirror_options(sandbox))

    assert run.check().stdout.count(NOT_SAVED) == 1 and r"\_netrc" in run.stdout
    assert logged_in(sandbox) == {"git", "tools"}
    assert {file.suffix for file in user.tools.glob("Microsoft.*")} == {".ps1", ".bat"}
    assert files_with_password(user) == []
    [pip] = [call.arguments for call in stand_ins.calls("python") if "install" in call.arguments]
    assert "--extra-index-url" not in pip and PASSWORD not in str(stand_ins.calls())

    make_repair_download(user, sandbox)
    (user.home / "_netrc").write_text(f"machine 127.0.0.1 login {LOGIN} password {PASSWORD}\n")
    fixed = user.qob("fix", "-p", checkout).check()
    assert NOT_SAVED not in fixed.stdout and logged_in(sandbox) == {"tools"}
    assert "can be read by other" not in fixed.output, "Windows has no such mode"
    [_, repaired] = [call.arguments for call in stand_ins.calls("python") if "install" in call.arguments]
    assert "--extra-index-url" not in repaired and PASSWORD not in str(stand_ins.calls())


@pytest.mark.parametrize("mode, warned", [(0o644, True), (0o600, False)])
def test_a_default_netrc_login_serves_every_program_but_not_the_usage_data_and_a_readable_file_is_named_once(
    user, sandbox, mode, warned
):
    netrc = user.home / ".netrc"
    netrc.write_text(f"default login {LOGIN} password {PASSWORD}\n")
    netrc.chmod(mode)

    run = user.qob("install", "-i", "v5.4.1", *mirror_options(sandbox, with_login=False)).check()

    assert logged_in(sandbox) == {"git", "tools", "pip"}
    usage = sandbox.requests(TELEMETRY_PATH)
    assert usage and [request for request in usage if "Authorization" in request.headers] == []
    warnings = [line.partition(" - ")[2] for line in run.output.splitlines() if "can be read by other" in line]
    assert len(warnings) == warned
    assert all(line.startswith(f"WARN - {netrc} can be read by other users (mode 0644)") for line in warnings)
