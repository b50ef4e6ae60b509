"""What every command shares: help, exit codes, logging, the language and usage reports."""

import json
import os
import re
import time

import pytest

from harness import wait_until
from sandbox import Stall
from sandbox.distribution import TELEMETRY_PATH


def test_help_version_and_mistakes_go_to_their_stream_with_their_exit_code(any_user):
    no_folder = "Path not found. (os error 3)" if any_user.is_windows else "No such file or directory (os error 2)"
    cases = [
        ("-V", 0, "qob 0.21.1\n"),
        ("-h", 0, "QEV-ORVIK Installation Manager\n\nUsage: qob [OPTIONS] [COMMAND]\n"),
        ("--help", 0, "All you need to manage your QEV-ORVIK installations\n"),
        ("help run", 0, "Usage: qob run [OPTIONS] <COMMAND> [ORVIK]\n"),
        ("completions powershell", 0, "'qob install --cleanup' = 'true false'"),
        ("discover", 1, "Error executing CLI: not implemented: Version discovery not implemented yet\n"),
        (
            "--log-file missing/qob.log list",
            1,
            f"Error executing CLI: Failed to setup logging: {no_folder} while opening missing/qob.log\n",
        ),
        ("list --bogus", 2, "error: unexpected argument '--bogus' found\n"),
    ]
    for line, code, text in cases:
        outcome = any_user.qob(*line.split()).check(code)
        assert text in (outcome.stderr if code else outcome.stdout)
        assert "\x1b" not in outcome.output


def test_help_json_gives_the_definition_as_declared(any_user):
    text = any_user.qob("help-json").check().stdout
    document = json.loads(text)
    assert text == json.dumps(document, indent=2, sort_keys=True) + "\n"
    assert not any_user.logs.exists()

    arguments = {command["name"]: command["args"] for command in document["subcommands"]}
    assert (len(arguments), len(document["global_args"]), len(arguments["fix"]), arguments["list"]) == (18, 5, 29, [])
    _, verbose, _, do_not_track, _ = document["global_args"]
    assert (verbose["short"], verbose["long"], verbose["possible_values"]) == ("-v", "--verbose", None)
    assert (do_not_track["default_value"], do_not_track["possible_values"]) == ("false", ["true", "false"])
    assert [(argument["long"], argument["required"]) for argument in arguments["run"]] == [(None, True), (None, False)]


def test_help_fits_the_terminal_and_is_coloured_there(user):
    terminal = user.terminal(user.executable, "install", "--help", columns=80)
    assert terminal.finish() == 0
    assert b"\x1b[36m--path" in terminal.raw_output
    assert len(terminal.transcript().splitlines()) == terminal.raw_output.count(b"\n")


def test_the_log_file_keeps_everything_and_the_console_what_was_asked_for(any_user):
    quiet, verbose = any_user.qob("list").check(), any_user.qob("list", "-v").check()
    assert " - INFO - Listing installed versions..." in quiet.stderr and " - INFO - " not in quiet.stdout
    assert "DEBUG" not in quiet.stderr and "DEBUG" in verbose.stderr and "TRACE" not in verbose.stderr
    assert (any_user.logs / "qob.log").read_text().count("TRACE - CLI logging initialized.") == 2


def test_the_locale_option_changes_the_language(any_user):
    assert "版本" in any_user.qob("-l", "cn", "list").check().stderr


def test_the_window_toolkit_is_not_loaded_for_the_command_line(user):
    loaded = user.qob("--version", environment={"LD_DEBUG": "files"}).check().stderr
    assert "libc.so" in loaded and "gtk" not in loaded


@pytest.mark.parametrize(
    "line, variables, events",
    [
        ("list", {}, 1),
        ("help-json", {}, 0),
        ("list --do-not-track true", {}, 0),
        ("list", {"QOB_DO_NOT_TRACK": "1"}, 0),
        ("list", {"QOB_TELEMETRY_SESSION": "parent"}, 2),
        ("--bogus", {"QOB_TELEMETRY_SESSION": "parent"}, 1),
        ("--bogus", {"QOB_TELEMETRY_SESSION": "parent", "QOB_DO_NOT_TRACK": "true"}, 0),
    ],
)
def test_the_invocation_and_a_missing_outcome_are_reported_unless_declined(user, sandbox, line, variables, events):
    user.qob(*line.split(), environment=variables)
    wait_until(lambda: len(sandbox.telemetry()) >= events, sandbox.telemetry)
    assert len(sandbox.telemetry()) == events


def test_a_silent_telemetry_server_holds_the_exit_no_longer_than_its_budget(user, sandbox):
    sandbox.inject(TELEMETRY_PATH, Stall())
    started = time.monotonic()
    outcome = user.qob("discover").check(1)
    # The program waits 3 s for its events; without that limit it would wait for the request's own, of 5 s.
    assert time.monotonic() - started < 4.5
    assert outcome.stderr.endswith("Error executing CLI: not implemented: Version discovery not implemented yet\n")
    assert len(sandbox.requests(TELEMETRY_PATH)) == 1


def test_a_failure_shows_in_the_console_that_it_was_typed_in(windows_user):
    line = f"{windows_user.host_path(windows_user.executable)} discover"
    terminal = windows_user.terminal(windows_user.probe_executable("without_handles_windows"), line)
    assert terminal.finish() == 1
    *_, error, last = terminal.transcript().splitlines()
    assert error.startswith("Error executing CLI: not implemented") and last == "Pressing Enter to exit..."


def test_a_huge_value_of_the_settings_stays_short_in_the_log_and_the_output(user):
    huge = "/" + "a" * (20 * 1024 * 1024)
    (user.work / "huge.toml").write_text(f'path = "{huge}"\norvik_versions = ["v5.4.1"]\n')

    run = user.qob("install", "-c", "huge.toml", "-t", "qev10").check(1)

    assert re.search(r"a… \(209715\d\d bytes\): File name too long", run.stderr), "the path was not cut with its length"
    assert len(run.stdout) + len(run.stderr) < 100_000
    assert sum(file.stat().st_size for file in user.logs.iterdir()) < 200_000


def test_an_argument_that_is_no_text_of_its_host_is_refused_alike_on_both(any_user):
    if any_user.is_windows:
        executable = any_user.host_path(any_user.executable)
        run = any_user.probe("lone_surrogate_windows", executable, "rename", "v5")
    else:
        run = any_user.qob("rename", "v5", os.fsdecode(b"v5\xed\xa0\x80"))
    assert run.check(2).stderr.startswith("error: invalid UTF-8 in the argument 'v5\\xed\\xa0\\x80'\n")
