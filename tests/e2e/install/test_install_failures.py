"""Installations that fail: with exit code 1, a last line that says why, and nothing recorded as finished."""

import hashlib
import json
import os
import re
import sys
from functools import partial

import pytest

from sandbox import Endless, File, LongerLength, Status, Throttle, WrongBytes, tar_of
from sandbox.distribution import TELEMETRY_PATH
from sandbox.framework import FRAMEWORK

from harness.recorded import install


def last_words(user, run):
    run.check(1)
    assert "successfully installed" not in run.stdout
    assert "finished" not in [entry["status"] for entry in user.installations()]
    return run.stderr.rpartition("Error executing CLI: ")[2]


# Runs a program and writes the peak memory of it and its children, in kilobytes, to the file of the first argument.
PEAK_MEMORY = """import resource, subprocess, sys
code = subprocess.call(sys.argv[2:])
open(sys.argv[1], "w").write(str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
sys.exit(code)
"""


@pytest.mark.parametrize("names", [["a" * 10_000], ["abcdefg"] * 20_000], ids=["long name", "many levels"])
def test_a_path_that_the_host_cannot_name_fails_at_once_in_little_memory_and_is_recorded_nowhere(user, names):
    base = user.home.joinpath(*names)
    (user.work / "long.toml").write_text(f'path = "{base}"\n')
    peak = user.work / "peak"

    run = user.run(
        sys.executable, "-c", PEAK_MEMORY, peak, user.executable, "install", "-c", "long.toml", "-i", "v5.4.1"
    )

    checkout = f"{base}/v5.4.1/qev-orvik"
    assert last_words(user, run) == f"{checkout[:8192]}… ({len(checkout)} bytes): File name too long (os error 36)\n"
    assert int(peak.read_text()) < 100_000
    assert not user.installations_file.exists() and names[0] not in os.listdir(user.home)


def test_a_wrong_digest_is_told_in_its_turn_and_nothing_of_it_stays(user, sandbox):
    sandbox.inject("/debugger-", WrongBytes())

    run = user.qob("install", "-i", "v5.4.1", "-t", "qev10")

    compiler, debugger = (sandbox.tools[name].file_name(user.platform) for name in ("compiler", "debugger"))
    served = bytearray(sandbox.content(sandbox.tools["debugger"].path(user.platform)))
    expected = hashlib.sha256(served).hexdigest()
    served[len(served) // 2] ^= 0xFF
    assert last_words(user, run) == (
        f"Downloaded file is corrupted: {debugger} has the SHA-256 digest "
        f"{hashlib.sha256(served).hexdigest()}, but the catalogue gives {expected}\n"
    )
    in_order = [
        "Tool 'compiler' is not installed",
        f"{compiler} successfully downloaded",
        f"{compiler} verified",
        f"Successfully extracted {compiler} to {user.tools}/compiler/14.2.0\n",
        "Tool 'debugger' is not installed",
        f"{debugger} successfully downloaded",
        "Failed to download and extract tools",
    ]
    assert sorted(in_order, key=run.stderr.index) == in_order
    assert [file.name for file in user.dist.iterdir()] == [compiler]
    assert not (user.tools / "debugger").exists()


def test_an_archive_that_does_not_unpack_leaves_no_tool_and_ends_the_next_download(user, sandbox):
    whole = sandbox.content(sandbox.tools["compiler"].path(user.platform))
    sandbox.replace_tool("compiler", whole[:-8], format="tar.xz")
    sandbox.change_tool("debugger", ballast=1_000_000)
    sandbox.inject("/debugger-", Throttle(1000))

    run = user.qob("install", "-i", "v5.4.1", "-t", "qev10")

    assert last_words(user, run).startswith("IO error: ")
    assert list((user.tools / "compiler").iterdir()) == []
    assert "Tool 'debugger'" not in run.stderr


@pytest.mark.parametrize(
    "make_fault, sizes",
    [
        (Endless, r"\d+ bytes arrived, more than the {size} expected"),
        (partial(LongerLength, 1 << 40), r"the server announces 1099511627776 bytes, more than the {size} expected"),
    ],
    ids=["endless", "longer length"],
)
def test_a_tool_larger_than_its_catalogue_states_is_given_up_at_once(user, sandbox, make_fault, sizes):
    tool = sandbox.tools["compiler"]
    size = len(sandbox.content(tool.path(user.platform)))
    fault = sandbox.inject("/compiler-", make_fault())

    words = last_words(user, user.qob("install", "-i", "v5.4.1", "-t", "qev10"))

    assert re.fullmatch(
        f"Download failed: {re.escape(tool.file_name(user.platform))}: {sizes.format(size=size)}\n", words
    )
    assert len(sandbox.requests("/compiler-")) == 1
    assert fault.sent < 16 << 20
    assert list(user.dist.iterdir()) == []


def test_an_archive_entry_outside_its_tool_fails_the_tool(user, sandbox):
    sandbox.replace_tool("compiler", tar_of([File("bin/qev-gcc"), File("../../escaped", "evil"), File("lib/last")]))

    words = last_words(user, user.qob("install", "-i", "v5.4.1", "-t", "qev10"))

    assert words == "IO error: '../../escaped' leads outside the destination\n"
    assert not [path for path in user.root.rglob("escaped")]
    assert not (user.tools / "compiler/14.2.0").exists()


def test_a_dead_server(user, sandbox):
    sandbox.stop("github", "mirror")
    assert last_words(user, user.qob("install", "-i", "v5.4.1")).startswith("Both libgit2 and system git failed")


def test_a_failing_pip(user, sandbox):
    sandbox.inject("/pypi/", Status(404))
    sandbox.inject("/simple/", Status(404))
    words = last_words(user, user.qob("install", "-i", "v5.4.1"))
    assert words.startswith("failed to install requirements from file") and "orvik-core" in words


def test_a_folder_with_other_files_is_not_taken_for_the_checkout(user):
    stranger = user.base / "v5.4.1/qev-orvik/notes.txt"
    stranger.parent.mkdir(parents=True)
    stranger.write_text("mine")
    assert "refusing to delete pre-existing content" in last_words(user, user.qob("install", "-i", "v5.4.1"))
    assert stranger.read_text() == "mine"


def unfinished_entry(user, name):
    """An entry that a stopped run left at the default place of `name`, where nothing is."""
    return {
        "id": "left",
        "name": name,
        "path": user.host_path(user.base / name / "qev-orvik"),
        "orvikToolsPath": user.host_path(user.tools),
        "status": "in_progress",
    }


@pytest.mark.parametrize("before", [False, True], ids=["new places", "an unfinished entry at the missing one's"])
def test_a_run_keeps_what_it_finished_and_no_entry_of_a_version_that_does_not_exist(someone, sandbox, before):
    user = someone
    sandbox.keep_tools("compiler")
    left = [unfinished_entry(user, "v9.9.9")] if before else []
    user.tools.mkdir(parents=True)
    user.installations_file.write_text(
        json.dumps({"gitPath": "git", "orvikInstalled": left, "orvikSelectedId": "left" if before else ""})
    )
    on_windows = ("-a", "true") if user.is_windows else ()

    run = user.qob("install", *on_windows, "-i", "v5.4.1,v9.9.9", "-n", "true").check(1)

    assert "reference 'refs/tags/v9.9.9' not found" in run.stderr.rpartition("Error executing CLI: ")[2]
    finished, *rest = user.installations()
    # What the missing one's entry took the place of is back as it was, and so is its selection, unless the finished
    # one's last step selected it, as on Linux.
    assert rest == left
    selected = "left" if before and user.is_windows else finished["id"]
    assert json.loads(user.installations_file.read_text())["orvikSelectedId"] == selected
    assert (finished["name"], finished["status"]) == ("v5.4.1", "finished")
    assert user.local_path(finished["activationScript"]).exists()
    if not user.is_windows:
        assert "QEV-ORVIK v5.4.1" in user.qob("run", "orvik.py --version", "v5.4.1").check().stdout


@pytest.mark.skipif(os.geteuid() != 0, reason="needs root, to run as another user")
def test_settings_that_cannot_be_saved_name_their_file_and_its_folder(nobody, sandbox):
    sandbox.keep_tools("compiler")
    locked = nobody.root / "locked"
    locked.mkdir()

    run = nobody.qob("install", "-i", "v5.4.1", directory=locked)

    assert run.code == 1
    assert run.stderr.splitlines()[-1] == (
        "Error executing CLI: Configuration save failed Permission denied (os error 13) while writing "
        f"{locked / 'qob_config.toml'}"
    )
    assert [(entry["name"], entry["status"]) for entry in nobody.installations()] == [("v5.4.1", "finished")]


@pytest.mark.parametrize(
    "settings, complaint",
    [
        ("orvik_versions = []", "No ORVIK version selected"),
        ("target = []", "No target selected"),
        ('orvik_versions = ["v5.4.1", "v5.3.2"]\nversion_name = "x"', "Versions v5.4.1 and v5.3.2 cannot both be"),
    ],
)
def test_settings_that_cannot_be_met_are_refused_before_anything_is_fetched(user, sandbox, settings, complaint):
    (user.work / "given.toml").write_text(settings)
    assert last_words(user, user.qob("install", "-c", "given.toml")).startswith(complaint)
    assert not sandbox.requests(host="github")


@pytest.mark.parametrize("where", ["export_paths", "platform_overrides"])
def test_an_export_path_out_of_its_tool_is_refused_before_anything_is_installed(user, sandbox, where):
    escape = [["bin"], ["..", "..", "..", "..", "..", "escape"]]
    override = [{"platforms": [user.platform], "export_paths": escape}]
    sandbox.change_tool("debugger", catalogue={where: escape if where == "export_paths" else override})

    run = user.qob("install", "-i", "v5.4.1", "-t", "qev10")

    assert last_words(user, run) == "Invalid export path for tool 'debugger': '../../../../../escape'\n"
    assert not sandbox.requests("/releases/download/") and not list(user.dist.iterdir())
    assert not (user.tools / "debugger").exists()
    # The activation scripts lie beside the installations file; the Python environment, begun early, has words of its own.
    assert not [file for file in user.tools.iterdir() if file.is_file() and b"escape" in file.read_bytes()]


def test_each_damaged_installations_file_is_kept_under_a_name_of_its_own(user, sandbox):
    sandbox.stop("github", "mirror")
    user.tools.mkdir(parents=True)
    damaged = ['{"gitPath": "git", "orvikInstalled": [],}', '{"gitPath": "mine"']
    for number, content in enumerate(damaged):
        user.installations_file.write_text(content)
        backup = user.tools / ("qob_orvik.json.bak" if number == 0 else f"qob_orvik.json.{number}.bak")
        run = user.qob("install", "-i", "v5.4.1").check(1)
        assert f"Starting {user.installations_file} anew; the old file is kept as {backup}, because" in run.stderr
    assert [(user.tools / name).read_text() for name in ("qob_orvik.json.bak", "qob_orvik.json.1.bak")] == damaged
    # Started anew, without the entry of the version that the dead server gave nothing of.
    assert user.installations() == []


HOSTILE_TAG = "v5.4-$(touch${IFS}PWNED)" + "a" * 40


@pytest.mark.parametrize(
    "options, settings, name, reason",
    [
        (["-i", HOSTILE_TAG], "", HOSTILE_TAG, '"$" (U+0024) is not allowed'),
        (["-i", "v5.4.1", "--version-name", "x`touch PWNED`"], "", "x`touch PWNED`", '"`" (U+0060) is not allowed'),
        (["-i", "v5.4.1", "--version-name", "it's"], "", "it's", '"\'" (U+0027) is not allowed'),
        (["-i", "v5.4.1", "--version-name", "a\nb"], "", "a\\nb", '"\\n" (U+000A) is not allowed'),
        (
            ["-i", "v5.4.1", "--version-name", "a\u200db"],
            "",
            "a\u200db",
            '"\u200d" (U+200D) is not allowed: it is invisible and changes nothing but how the letters or emoji',
        ),
        (["-i", "v5.4.1", "--version-name=-x"], "", "-x", 'a command would take a name that begins with "-" for'),
        (["-i", "v5.4.1", "--version-name", "a" * 300], "", "a" * 300, "300 bytes are too long for the names of"),
        (
            ["-i", "v5.4.1", "--version-name", "a\u2223b"],
            "",
            "a\u2223b",
            '"\u2223" (U+2223) is not allowed: a Windows code page turns it into "|"',
        ),
        (
            ["-c", "given.toml"],
            'orvik_versions = ["v5.4.1"]\nversion_name = "say \\"$(id)\\""',
            'say "$(id)"',
            '"\\"" (U+0022) is not allowed',
        ),
    ],
)
def test_a_version_name_that_a_script_or_the_host_could_not_hold_ends_the_run_before_anything_is_fetched(
    any_user, sandbox, options, settings, name, reason
):
    framework = sandbox.repository(FRAMEWORK)
    framework.tag(HOSTILE_TAG, framework.resolve("v5.4.1"))
    (any_user.work / "given.toml").write_text(settings)
    any_user.remember_files()

    words = last_words(any_user, any_user.qob("install", "-t", "qev10", *options))
    assert words.startswith(f"Invalid version name: {name}: {reason}")
    assert sandbox.requests() == sandbox.requests(TELEMETRY_PATH)
    assert any_user.changes_outside([any_user.logs]) == []


@pytest.mark.parametrize("name", ["v9$(touch PWNED)", "a" * 300, "b" * 1_000_000], ids=["syntax", "long", "huge"])
def test_a_bad_name_in_the_versions_list_is_passed_over_with_a_warning(user, sandbox, name):
    listing = sandbox.content("/dl/qev-orvik/orvik_versions.json")
    served = json.loads(listing)
    # First, where a run without questions would take it.
    served["VERSIONS"].insert(0, {"name": name, "supported_targets": ["qev10"]})
    sandbox.publish("/dl/qev-orvik/orvik_versions.json", served)

    run = user.qob("install", "-t", "qev10", "-n", "true").check()

    assert f"which is left out: {name[:1000]}" in run.stderr
    assert [entry["name"] for entry in user.installations()] == ["v5.4.1"]


def test_windows_refuses_two_versions_of_one_run_that_differ_only_in_case_before_anything_is_written(
    windows_user, sandbox
):
    windows_user.remember_files()

    run = windows_user.qob("install", "-t", "qev10", "-n", "true", "-i", "v5.4.1,V5.4.1").check(1)

    reason = "V5.4.1: Windows would not tell it from v5.4.1 of the same run, which differs only in case"
    assert run.stderr.rpartition("Error executing CLI: ")[2].startswith(f"Invalid version name: {reason}")
    assert sandbox.requests() == sandbox.requests(TELEMETRY_PATH)
    assert windows_user.changes_outside([windows_user.logs]) == []


@pytest.mark.parametrize(
    "options, reason",
    [
        (["-i", "v5.4.1", "--version-name", "CON"], 'CON: "CON" is the name of a device on Windows'),
        (["-i", "V5.4.1"], "V5.4.1: Windows would not tell it from that of the installed v5.4.1, which differs only"),
        # What a program that takes the name in an ANSI code page reads after best fit.
        (["-i", "v5.4.1", "--version-name", "v1．"], 'v1．: Windows drops the "." or " " at the end of "v1."; a program'),
        (["-i", "v5.4.1", "--version-name", "ＣＯＮ"], 'ＣＯＮ: "CON" is the name of a device on Windows; a program in'),
        (["-i", "v5.4.1", "--version-name", "－－help"], '－－help: a command would take a name that begins with "-" for'),
        (
            ["-i", "v5.4.1", "--version-name", "ｖ５.4.1"],
            "ｖ５.4.1: a program in code page 874 would not tell it from that of the installed v5.4.1",
        ),
    ],
)
def test_windows_refuses_a_name_that_it_or_a_code_page_would_read_as_a_device_or_another_one(
    windows_user, sandbox, options, reason
):
    install(windows_user, "v5.4.1")
    windows_user.remember_files()

    run = windows_user.qob("install", "-t", "qev10", *options).check(1)

    assert run.stderr.rpartition("Error executing CLI: ")[2].startswith(f"Invalid version name: {reason}")
    assert sandbox.requests() == sandbox.requests(TELEMETRY_PATH)
    assert windows_user.changes_outside([windows_user.logs]) == []
