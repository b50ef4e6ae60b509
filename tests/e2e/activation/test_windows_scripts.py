"""The scripts of a Windows host: those for CMD under Wine, those for PowerShell through a parser."""

import json
import shutil
from pathlib import Path

import pytest

from harness.places import CHECKOUT

# What Python's own pair does to the environment.
VENV_ACTIVATE = (
    '@set "VIRTUAL_ENV=%ORVIK_PYTHON_ENV_PATH%"\r\n@set "_OLD_PATH=%PATH%"\r\n@set "PATH=C:\\venv;%PATH%"\r\n'
)
VENV_DEACTIVATE = '@set "PATH=%_OLD_PATH%"\r\n@set _OLD_PATH=\r\n@set VIRTUAL_ENV=\r\n'
VARIABLES = {"TOOL_HOME": "a & echo boom | b > c (%OS%) !OS! ^"}


@pytest.fixture(params=["plain", "My Tools (x86) & more"])
def installation(request, windows_user, lay_out):
    installation = lay_out(windows_user, request.param, "v5", VARIABLES)
    (installation.venv_bin / "activate.bat").write_text(VENV_ACTIVATE)
    (installation.venv_bin / "deactivate.bat").write_text(VENV_DEACTIVATE)
    installation.probe("set-up").check()
    return installation


def cmd_session(installation, *lines):
    """Returns the output of the lines, which run beside the scripts."""
    (installation.tools / "session.bat").write_text("\r\n".join(["@echo off", *lines, ""]))
    return installation.user.run("cmd", "/c", "session.bat", directory=installation.tools).stdout


def dumped_variables(file):
    return dict(line.split("=", 1) for line in file.read_text().splitlines())


def test_cmd_gets_the_values_unchanged_and_deactivation_takes_them_away(windows_user, installation):
    output = cmd_session(
        installation,
        'set "PATH=%PATH%;C:\\wow!"',
        "set > before",
        "call Microsoft.v5_profile.bat",
        "set > active",
        "call Microsoft.v5_deactivate.bat",
        "set > after",
    )
    before, active, after = (dumped_variables(installation.tools / name) for name in ("before", "active", "after"))
    checkout = windows_user.host_path(installation.checkout)

    assert f"ORVIK_PATH: {checkout}\n" in output
    assert active["TOOL_HOME"] == VARIABLES["TOOL_HOME"]
    assert (active["QEV_ORVIK_VERSION"], active["ORVIK_VERSION"]) == ("5.14", "5.14.2")
    assert active["PATH"].split(";")[0] == windows_user.host_path(installation.tool_bin)
    assert active["VIRTUAL_ENV"] == windows_user.host_path(installation.venv)
    assert after == {**before, "PATH": f"{checkout}\\tools;{before['PATH']}"}


def test_cmd_deactivation_keeps_a_quoted_path_entry_whole(windows_user, lay_out):
    installation = lay_out(windows_user, "plain", "v5", {})
    installation.probe("set-up").check()
    path = f'{windows_user.host_path(installation.tool_bin)};"C:\\Program Files (x86)\\x";C:\\last'
    cmd_session(installation, f"set PATH={path}", "call Microsoft.v5_deactivate.bat", "set > after")
    assert dumped_variables(installation.tools / "after")["PATH"] == "C:\\Program Files (x86)\\x;C:\\last"


def test_cmd_prints_the_values_unchanged(windows_user, installation):
    lines = cmd_session(installation, "call Microsoft.v5_profile.bat -e").splitlines()
    assert lines[0].startswith(f"PATH={windows_user.host_path(installation.tool_bin)};")
    assert f"ORVIK_PATH={windows_user.host_path(installation.checkout)}" in lines
    assert lines[-1] == f"TOOL_HOME={VARIABLES['TOOL_HOME']}"


def test_the_set_up_leaves_four_scripts_the_icon_and_a_terminal_profile(windows_user, lay_out):
    settings = windows_user.home / "AppData/Local/Packages/Microsoft.WindowsTerminal_8wekyb3d8bbwe/LocalState"
    settings.mkdir(parents=True)
    (settings / "settings.json").write_text("{}")
    installation = lay_out(windows_user, "中文", "v5", {})

    assert "Desktop shortcut created successfully" in installation.probe("set-up").check().stderr
    endings = {".PowerShell_profile.ps1", ".PowerShell_deactivate.ps1", "_profile.bat", "_deactivate.bat"}
    assert {file.name.removeprefix("Microsoft.v5") for file in installation.tools.glob("*.*")} == endings
    [profile] = json.loads((settings / "settings.json").read_bytes())["profiles"]["list"]
    assert windows_user.local_path(profile["icon"]).read_bytes() == (CHECKOUT / "assets/icon/qob.ico").read_bytes()


def parse_powershell(user, texts):
    parser = Path(__file__).with_name("parse_powershell.cjs")
    # Optimising the grammar's WebAssembly would take far longer than the parsing.
    return json.loads(user.run(shutil.which("node"), "--liftoff-only", parser, input=json.dumps(texts)).check().stdout)


def test_powershell_texts_parse_and_no_value_adds_a_command(user, lay_out):
    hostile = "a$(ni x)\"; ni x; \"b'; ni x; 'c $x `"
    texts = {
        kind: json.loads(lay_out(user, text, text, {text: text + ending}).probe("powershell").check().stdout)
        for kind, text, ending in [("plain", "plain", ""), ("hostile", hostile, '\n"@\nni x')]
    }
    plain = parse_powershell(user, texts["plain"])
    assert {name: tree["errors"] for name, tree in plain.items() if tree["errors"]} == {}
    assert "Register-OrvikCompletions" in plain["profile"]["commands"]
    assert parse_powershell(user, texts["hostile"]) == plain
