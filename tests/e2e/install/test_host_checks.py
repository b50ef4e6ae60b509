"""What an installation does about a host without git or Python, and what telemetry is told of it."""

import shutil

import pytest

from harness import wait_until

CHILD = {"QOB_TELEMETRY_SESSION": "qob-window", "QOB_TELEMETRY_INTERFACE": "gui", "QOB_TELEMETRY_MODE": "simple"}


@pytest.fixture
def programs(user):
    """The only folder on the user's PATH. Its apt installs nothing, and notes what it was asked."""
    folder = user.home / "bin"
    folder.mkdir()
    for name, body in {"apt": 'echo "$*" >> "$HOME/apt.log"', "sudo": '"$@"'}.items():
        (folder / name).write_text(f"#!/bin/sh\n{body}\n")
        (folder / name).chmod(0o755)
    user.environment["PATH"] = folder
    return folder


def install_events(sandbox):
    return {each["eventName"]: each for each in sandbox.telemetry() if each["eventName"] != "cli_invoked"}


@pytest.mark.parametrize(
    "has_git, options, asked_of_apt, last_words, kind",
    [
        (False, ["-a", "false"], "", "Please install the missing prerequisites and try again.", "dependency_missing"),
        (False, [], "install -y git", "These prerequisites were not installed:git", "dependency_missing"),
        (True, ["-a", "false"], "", "Please install Python3 with pip, venv, and SSL support and try again", "python"),
        (False, ["--skip-prerequisites-check", "true"], "install -y python3", "entries above for details.", "python"),
    ],
)
def test_what_is_missing_ends_the_run(user, sandbox, programs, has_git, options, asked_of_apt, last_words, kind):
    if has_git:
        (programs / "git").symlink_to(shutil.which("git"))
    log = user.home / "apt.log"
    log.touch()

    run = user.qob("install", *options).check(1)

    assert run.stderr.endswith(f"{last_words}\n")
    assert log.read_text().partition("\n")[0] == asked_of_apt
    assert ("[FAIL]" in run.stdout and "Hint: " in run.stdout) == (kind == "python")
    wait_until(lambda: "install_finished" in install_events(sandbox), sandbox.telemetry)
    event = install_events(sandbox)["install_finished"]
    assert (event["outcome"], event["errorKind"], event["failureClass"]) == ("failure", kind, "environment")
    assert event.get("missingPrerequisites") == (["git"] if kind == "dependency_missing" else None)


def test_the_wizard_asks_before_it_installs_a_prerequisite(user, sandbox, programs):
    terminal = user.terminal(user.executable, "wizard")
    terminal.answer("Do you want to install prerequisites?")

    assert terminal.finish() == 1
    assert not (user.home / "apt.log").exists()
    wait_until(lambda: "install_finished" in install_events(sandbox), sandbox.telemetry)
    event = install_events(sandbox)["install_finished"]
    assert (event["mode"], event["failureClass"], event["nonInteractive"]) == ("wizard", "user", False)


def test_an_installer_child_reports_only_the_outcome_and_under_the_session_of_its_window(user, sandbox, programs):
    user.qob("install", environment=CHILD).check(1)

    wait_until(lambda: len(sandbox.telemetry()) == 2, sandbox.telemetry)
    [(name, event)] = install_events(sandbox).items()
    assert [name, event["sessionId"], event["interface"], event["mode"]] == ["install_finished", *CHILD.values()]


@pytest.mark.parametrize(
    "variables, named",
    [({"QOB_TELEMETRY_INTERFACE": "gui"}, ("gui", "cli")), ({"QOB_TELEMETRY_MODE": "fix"}, ("cli", "fix"))],
)
def test_the_interface_and_the_mode_hold_also_for_a_run_that_is_no_child(user, sandbox, programs, variables, named):
    user.qob("install", environment=variables).check(1)

    wait_until(lambda: "install_finished" in install_events(sandbox), sandbox.telemetry)
    started, finished = install_events(sandbox).values()
    assert [(each["interface"], each["mode"]) for each in (started, finished)] == [named, named]
    assert started["sessionId"] == finished["sessionId"]


@pytest.mark.parametrize(
    "options, variables",
    [
        (["--do-not-track", "true"], {}),
        ([], {"QOB_DO_NOT_TRACK": "true"}),
        ([], {"QOB_DO_NOT_TRACK": "1", **CHILD}),
        ([], {"QOB_INSIGHTS_CONNECTION": ""}),
    ],
)
def test_after_an_opt_out_nothing_is_sent(user, sandbox, programs, options, variables):
    user.qob("install", *options, environment=variables).check(1)
    assert sandbox.requests() == []
