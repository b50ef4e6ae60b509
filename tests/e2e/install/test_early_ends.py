"""Runs that end before their checkout is in place leave no entry and no folder, and an installation that was at
their place stays as it was; a run whose checkout is in place leaves its entry for a repair."""

import json
import signal
import uuid

import pytest

from harness import Key
from sandbox import Stall
from test_stops import INSTALL, MOMENTS, programs_of_the_run
from test_wizard import wizard

ENDINGS = {"SIGTERM": signal.SIGTERM, "SIGINT": signal.SIGINT, "SIGHUP": signal.SIGHUP}


def ended_at(user, sandbox, moment, ending, *arguments):
    """Runs the installation until `moment`, then ends it with the signal `ending`."""
    sandbox.keep_tools("compiler")
    mark = uuid.uuid4().hex
    reaching = MOMENTS[moment](user, sandbox, mark)
    next(reaching)
    run = user.start(user.executable, *INSTALL, *arguments, environment={"QOB_RUN_MARK": mark})
    next(reaching)

    run.signal(ENDINGS[ending])

    assert run.finish().code == -ENDINGS[ending]
    next(reaching, None)
    assert programs_of_the_run(mark) == {}


@pytest.mark.parametrize("ending", ENDINGS)
@pytest.mark.parametrize("moment", ["fetch", "submodule", "trial venv", "trial ensurepip"])
def test_a_run_ended_before_its_checkout_is_in_place_leaves_nothing(user, sandbox, moment, ending):
    ended_at(user, sandbox, moment, ending)

    assert user.installations() == []
    assert not (user.base / "v5.4.1").exists()


@pytest.mark.parametrize("ending", ENDINGS)
@pytest.mark.parametrize("moment", ["trial venv", "trial ensurepip"])
def test_a_run_ended_before_it_changed_the_installation_at_its_place_leaves_that_entry_as_it_was(
    user, sandbox, moment, ending
):
    place = user.home / "place"
    user.qob(*INSTALL, "-p", place).check()
    before = json.loads(user.installations_file.read_text())

    ended_at(user, sandbox, moment, ending, "-p", place)

    assert json.loads(user.installations_file.read_text()) == before


def test_a_run_ended_once_its_checkout_is_in_place_leaves_its_entry_for_a_repair(user, sandbox):
    ended_at(user, sandbox, "pip", "SIGTERM")

    [entry] = user.installations()
    assert entry["status"] == "in_progress"
    assert (user.base / "v5.4.1/qev-orvik/tools").is_dir()
    user.qob("fix", "-p", entry["path"]).check()
    assert [each["status"] for each in user.installations()] == ["finished"]


def given_settings(user, sandbox):
    """Mirrors from the sandbox, and neither features nor tools to ask for."""
    lines = [
        "orvik_features = []",
        "orvik_tools = []",
        f"orvik_mirror = '{sandbox.mirror}'",
        f"mirror = '{sandbox.mirror}'",
    ]
    (user.work / "given.toml").write_text("\n".join([*lines, f"pypi_mirror = '{sandbox.mirror}/pypi/simple'"]))
    return ("-c", "given.toml", "-t", "qev10")


@pytest.mark.parametrize("command", [("install", "-n", "false"), ("wizard",)], ids=["install", "wizard"])
def test_declining_to_go_on_over_the_checkout_at_a_given_place_leaves_its_entry_and_the_selection(
    someone, sandbox, command
):
    user = someone
    place = user.home / "place"
    on_windows = ("-a", "true") if user.is_windows else ()
    user.qob(*INSTALL, *on_windows, "-p", place).check()
    before = json.loads(user.installations_file.read_text())

    arguments = (*command, *on_windows, *given_settings(user, sandbox), *INSTALL[1:], "-p", place)
    terminal = user.terminal(user.executable, *arguments)
    terminal.answer("The path already exists")

    assert terminal.finish() == 1
    assert terminal.screen().endswith("Error executing CLI: User cancelled the operation")
    assert json.loads(user.installations_file.read_text()) == before


def test_a_run_that_took_over_the_place_of_another_runs_pending_entry_never_gives_that_entry_back(user, sandbox):
    # The wizard writes its entry at the place that it offers, and claims no place before it is answered.
    first = user.terminal(user.executable, "wizard", *given_settings(user, sandbox), *INSTALL[1:])
    first.wait_for("installation location")
    [pending] = user.installations()
    sandbox.inject("qev-orvik.git/git-upload-pack", Stall(in_body=True))
    second = user.start(user.executable, *INSTALL)
    sandbox.wait_for_request("qev-orvik.git/git-upload-pack")
    assert [entry["id"] for entry in user.installations()] != [pending["id"]]

    first.send(Key.CTRL_C)
    assert first.finish() == -signal.SIGINT
    second.signal(signal.SIGTERM)
    assert second.finish().code == -signal.SIGTERM

    assert user.installations() == []
    assert not (user.base / "v5.4.1").exists()


def test_a_windows_run_interrupted_before_its_checkout_is_in_place_leaves_nothing(windows_user, stand_ins, sandbox):
    # The Python stand-in acts at once, so this holds the checks, before which nothing is put in place, and waits
    # until the fetched checkout has begun its tools and waits for them.
    stand_ins.put_on_path("git", "python")
    stand_ins.hold("-m venv probe")
    sandbox.keep_tools("compiler")
    sandbox.inject("/compiler-", Stall(in_body=True))
    # A Windows program of the graphical kind hears Ctrl-C only from a console.
    terminal = windows_user.terminal(windows_user.executable, *INSTALL)
    sandbox.wait_for_request("/compiler-")

    terminal.send(Key.CTRL_C)

    assert terminal.finish() != 0
    sandbox.clear_faults()
    assert windows_user.installations() == []
    assert not (windows_user.base / "v5.4.1").exists()


# Where the run comes to a stall at once after the wizard's place is answered; whether its checkout is in place then.
AT_THE_ANSWERED_PLACE = {"fetch": ("qev-orvik.git/git-upload-pack", False), "pip": ("/pypi/orvik-core/", True)}


@pytest.mark.parametrize("moment", AT_THE_ANSWERED_PLACE)
def test_a_wizard_ended_at_the_place_that_it_was_given_is_judged_there(user, sandbox, moment):
    """The pending entry is written at the place that the wizard offers, and follows the answer."""
    stalled, in_place = AT_THE_ANSWERED_PLACE[moment]
    sandbox.keep_tools("compiler")
    sandbox.inject(stalled, Stall(in_body=True))
    terminal = wizard(user, sandbox, "v5.4.1")
    terminal.answer("installation location", str(user.home / "typed"))
    sandbox.wait_for_request(stalled)

    terminal.send(Key.CTRL_C)

    assert terminal.finish() != 0
    sandbox.clear_faults()
    checkout = user.home / "typed/v5.4.1/qev-orvik"
    if in_place:
        [entry] = user.installations()
        assert (entry["path"], entry["status"]) == (str(checkout), "in_progress")
        assert (checkout / "tools").is_dir()
    else:
        assert user.installations() == []
        assert not (user.home / "typed").exists()
    assert not (user.base / "v5.4.1").exists()
