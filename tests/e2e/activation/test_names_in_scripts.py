"""Version names of every script, with their punctuation, in the scripts of both hosts and in Python's own."""

import json
import shlex
import sys

import pytest
from test_windows_scripts import parse_powershell

NAMES = [
    "v5.4.1 (old)",
    "stable,2",
    "feature/issue#12",
    "user@fix",
    "~mine",
    "Tiếng Việt",
    "Cafe\u0301",
    "גרסה",
    "إصدار",
    "संस्करण",
    "รุ่น",
    "ვერსია",
    "佐々木",
    "版本（一）",
    "稳定版，测试",
    "正式·版",
    "测试、版本",
    "《稳定》",
]
DUMP = f"{sys.executable} -c 'import json, os; print(json.dumps(dict(os.environ)))'"


def flat(name):
    return name.replace("/", "_")


@pytest.fixture(params=NAMES)
def name(request):
    return request.param


def test_bash_and_the_python_environment_take_the_name_and_its_folders_unchanged(user, lay_out, name):
    installation = lay_out(user, f"base/{name}", name, {})
    user.run(sys.executable, "-m", "venv", "--without-pip", installation.venv).check()
    installation.probe("set-up").check()
    qob = user.work / "qob"
    qob.write_text('#!/bin/sh\nprintf "%s\\n" "$@" > "$0.given"\n')
    qob.chmod(0o755)
    scripts = {kind: installation.tools / f"{kind}_orvik_{flat(name)}.sh" for kind in ("activate", "deactivate")}
    lines = [
        f". {shlex.quote(str(scripts['activate']))}",
        DUMP,
        f". {shlex.quote(str(installation.venv_bin / 'activate'))}",
        DUMP,
        "deactivate",
        f". {shlex.quote(str(scripts['deactivate']))}",
        DUMP,
    ]
    outcome = user.run("bash", "-eu", "-c", "\n".join(lines), environment={"PATH": f"{user.work}:/usr/bin:/bin"})

    assert outcome.check().stderr == ""
    active, in_venv, after = (json.loads(line) for line in outcome.stdout.splitlines() if line.startswith('{"'))
    assert active["ORVIK_PATH"] == str(installation.checkout)
    assert in_venv["VIRTUAL_ENV"] == str(installation.venv)
    assert "ORVIK_PATH" not in after and "VIRTUAL_ENV" not in after
    assert (user.work / "qob.given").read_text() == f"select\n{name}\n"


# What Python's own pair does to the environment.
VENV_ACTIVATE = '@set "VIRTUAL_ENV=%ORVIK_PYTHON_ENV_PATH%"\r\n'
VENV_DEACTIVATE = "@set VIRTUAL_ENV=\r\n"


def test_powershell_reads_the_name_as_data(user, lay_out):
    texts = {name: json.loads(lay_out(user, name, name, {}).probe("powershell").check().stdout) for name in NAMES}
    parsed = {name: parse_powershell(user, text) for name, text in texts.items()}
    plain = parse_powershell(user, json.loads(lay_out(user, "plain", "plain", {}).probe("powershell").check().stdout))
    assert {name: tree for name, tree in parsed.items() if tree != plain} == {}


# Wine's CMD garbles the lines of a batch file that are beyond ASCII, whatever its code page.
@pytest.mark.parametrize("name", [name for name in NAMES if name.isascii()])
def test_cmd_takes_the_name_and_its_folders_unchanged(windows_user, lay_out, name):
    installation = lay_out(windows_user, f"base/{name}", name, {})
    (installation.venv_bin / "activate.bat").write_text(VENV_ACTIVATE)
    (installation.venv_bin / "deactivate.bat").write_text(VENV_DEACTIVATE)
    installation.probe("set-up").check()
    # The scripts are the only ones there, and may have names that a line of CMD would read otherwise.
    session = [
        "@echo off",
        'for %%s in (Microsoft.*_profile.bat) do call "%%s"',
        "set > active",
        'for %%s in (Microsoft.*_deactivate.bat) do call "%%s"',
        "set > after",
    ]
    (installation.tools / "session.bat").write_text("\r\n".join([*session, ""]))

    outcome = windows_user.run("cmd", "/c", "session.bat", directory=installation.tools)

    active, after = (
        dict(line.split("=", 1) for line in (installation.tools / file).read_text().splitlines())
        for file in ("active", "after")
    )
    assert active["ORVIK_PATH"] == windows_user.host_path(installation.checkout)
    assert active["VIRTUAL_ENV"] == windows_user.host_path(installation.venv)
    assert "ORVIK_PATH" not in after and "VIRTUAL_ENV" not in after
    assert f"ORVIK_PATH: {windows_user.host_path(installation.checkout)}\n" in outcome.stdout
    assert "QEV-ORVIK environment deactivated." in outcome.stdout
    # Wine has no doskey; nothing else may fail.
    assert [line for line in outcome.output.splitlines() if "recognize" in line and "'doskey " not in line] == []


# Thai, Japanese, Simplified and Traditional Chinese, Korean, and the Windows pages of Europe, the Middle East and Vietnam.
CODE_PAGES = {"874", "932", "936", "949", "950", *(str(page) for page in range(1250, 1259))}


def test_the_names_know_what_each_code_page_turns_into_ascii(windows_user):
    lines = windows_user.probe("code_pages_windows").check().stdout.splitlines()
    assert {line.split()[1] for line in lines} == CODE_PAGES
    assert [line for line in lines if not line.endswith(" listed")] == []
