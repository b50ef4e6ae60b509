"""The wizard, answered through a pseudo-terminal."""

import json
import signal

import pytest

from harness import Key
from harness.recorded import install_at
from sandbox import Stall
from test_beside_removal import REFUSED, Moment
from test_names_on_every_road import INVALID

TICK_SECOND = (Key.DOWN, Key.SPACE)
SECOND_FOR_FIRST = (Key.SPACE, *TICK_SECOND)


def test_the_answers_decide_the_installation_and_are_saved(user):
    terminal = user.terminal(user.executable, "wizard", "-n", "true")
    terminal.answer("select all of the target platforms", *SECOND_FOR_FIRST)
    terminal.wait_for("v5.3.2")
    offered = terminal.screen().partition("desired QEV-ORVIK version")[2]
    assert "v5.5-rc1" in offered and "master" in offered and "v5.1.6" not in offered and "v4.4.8" not in offered
    terminal.send(Key.SPACE, Key.UP, Key.SPACE, Key.ENTER)
    for source in ("download QEV-ORVIK", "download tools", "PyPI mirror to"):
        terminal.answer(source)
    terminal.answer("installation location", "~/typed")
    terminal.answer("Select QEV-ORVIK features", *TICK_SECOND)
    terminal.answer("Select additional tools", Key.SPACE)
    terminal.answer("save the installer configuration", "y")

    assert terminal.finish() == 0
    assert terminal.is_restored()
    assert "#####]" in terminal.transcript()
    assert [(each["path"], each["status"]) for each in user.installations()] == [
        (str(user.home / "typed/master/qev-orvik"), "finished")
    ]
    user.qob("run", "python -c 'import orvik_docs' && qev-prof && qev-ninja").check()
    assert not (user.tools / "coprocessor").exists()
    assert '"qev10"' in (user.work / "qob_config.toml").read_text()


def wizard(user, sandbox, version, *settings, locale="en"):
    """The wizard in a terminal, with the sandbox's mirrors and neither features nor tools chosen beforehand."""
    mirrors = [f"orvik_mirror = '{sandbox.mirror}'", f"mirror = '{sandbox.mirror}'"]
    lines = [*settings, "orvik_features = []", "orvik_tools = []", *mirrors]
    (user.work / "given.toml").write_text("\n".join([*lines, f"pypi_mirror = '{sandbox.mirror}/pypi/simple'"]))
    return user.terminal(
        user.executable,
        "-l",
        locale,
        "wizard",
        "-c",
        "given.toml",
        "-t",
        "qev10",
        "-i",
        version,
    )


def test_a_version_that_finished_stays_recorded_when_the_run_is_stopped_at_the_next_ones_questions(someone, sandbox):
    user = someone
    sandbox.keep_tools("compiler")
    lines = ["orvik_tools = []", f"orvik_mirror = '{sandbox.mirror}'", f"mirror = '{sandbox.mirror}'"]
    (user.work / "given.toml").write_text("\n".join([*lines, f"pypi_mirror = '{sandbox.mirror}/pypi/simple'"]))
    on_windows = ("-a", "true") if user.is_windows else ()
    terminal = user.terminal(
        user.executable, "wizard", *on_windows, "-c", "given.toml", "-t", "qev10", "-i", "v5.4.1,v5.3.2"
    )
    terminal.answer("installation location")
    terminal.answer("Select QEV-ORVIK features")
    terminal.wait_until(lambda: terminal.transcript().count("Select QEV-ORVIK features") == 2)

    if user.is_windows:
        # Under Wine a Ctrl-C that comes while the next version's environment starts its Python hangs the run at times.
        terminal.kill()
    else:
        terminal.send(Key.CTRL_C)
        assert terminal.finish() == -signal.SIGINT

    entry, *rest = user.installations()
    assert (entry["name"], entry["status"]) == ("v5.4.1", "finished")
    assert user.local_path(entry["activationScript"]).exists()
    # Ctrl-C takes back the entry of the second, which has nothing at its place; a kill cannot.
    assert [(each["name"], each["status"]) for each in rest] == ([("v5.3.2", "in_progress")] if user.is_windows else [])
    if not user.is_windows:
        assert "QEV-ORVIK v5.4.1" in user.qob("run", "orvik.py --version", "v5.4.1").check().stdout


def test_unfinished_installations_are_offered_first_and_a_checkout_is_reused_only_by_consent(user, sandbox):
    folder = user.home / "elsewhere"
    folder.mkdir()
    statuses = {
        "v5.3.2": "in_progress",
        "unwanted": "failed",
        "later": "broken",
        "sound": "finished",
    }
    entries = [
        dict(
            id=name,
            name=name,
            status=status,
            path=f"{user.base}/{name}/qev-orvik",
            orvikToolsPath=str(user.tools),
        )
        for name, status in statuses.items()
    ]
    file = folder / "qob_orvik.json"
    file.write_text(json.dumps({"gitPath": "git", "orvikInstalled": entries, "orvikSelectedId": "sound"}))
    terminal = wizard(user, sandbox, "v5.3.2", f"qev_orvik_json_path = '{folder}'")
    terminal.wait_for("Found 3 incomplete")
    for line, keys in [
        ("v5.3.2 [in progress]", []),
        ("unwanted [failed]", [Key.DOWN]),
        ("later [broken]", [Key.UP]),
    ]:
        terminal.wait_until(lambda: "Skip" in terminal.transcript().partition(line)[2])
        terminal.send(*keys, Key.ENTER)
    terminal.answer("installation location")
    terminal.answer("The path already exists")

    assert terminal.finish() == 1
    assert terminal.screen().endswith("Error executing CLI: User cancelled the operation")
    left = [(each["id"], each["status"]) for each in json.loads(file.read_text())["orvikInstalled"]]
    assert left == [("v5.3.2", "finished"), ("later", "broken"), ("sound", "finished")]


def test_declining_to_go_on_over_an_installed_version_leaves_its_environment_as_it_was(user, sandbox):
    sandbox.keep_tools("compiler")
    user.qob("install", "-i", "v5.4.1").check()
    venv = user.tools / "python/v5.4.1/venv"
    installed = {str(path.relative_to(venv)): path.read_bytes() for path in venv.rglob("*") if path.is_file()}

    terminal = wizard(user, sandbox, "v5.4.1")
    terminal.answer("installation location")
    terminal.answer("The path already exists")

    assert terminal.finish() == 1
    assert {str(path.relative_to(venv)): path.read_bytes() for path in venv.rglob("*") if path.is_file()} == installed


def test_a_version_whose_checkout_would_lie_inside_another_installations_is_refused_once_its_place_is_answered(
    user, sandbox
):
    [outer] = install_at(user, ("outer", "v5.3.2"))
    terminal = wizard(user, sandbox, "v5.3.2")
    terminal.answer("installation location")

    assert terminal.finish() == 1
    assert (
        terminal.screen().replace("\n", "").endswith(f"would lie inside that of the installed outer at {outer['path']}")
    )
    assert not (user.base / "v5.3.2/qev-orvik").exists()


AT_WORK = "Another run of qob is installing or repairing it: let that run end"


def held_at_its_compiler(user, sandbox, version):
    """A run of the command line that installs `version` and stays at the download of its compiler."""
    sandbox.forget_requests()
    sandbox.inject("/compiler-", Stall(in_body=True), times=1)
    run = user.start(user.executable, "install", "-i", version)
    sandbox.wait_for_request("/compiler-")
    return run


def test_an_unfinished_installation_is_left_to_the_live_run_that_holds_it_and_offered_where_a_killed_run_left_it(
    user, sandbox
):
    sandbox.keep_tools("compiler")
    held_at_its_compiler(user, sandbox, "v5.3.2").kill()
    sandbox.clear_faults()
    other = held_at_its_compiler(user, sandbox, "v5.4.1")

    terminal = wizard(user, sandbox, "v5.3.2")
    terminal.wait_until(lambda: "Skip" in terminal.transcript().partition("v5.3.2 [in progress]")[2])
    terminal.send(Key.UP, Key.ENTER)
    terminal.wait_for("installation location")
    transcript = terminal.transcript()
    terminal.kill()
    sandbox.clear_faults()
    other.finish().check()

    assert "Found 2 incomplete installation(s):" in transcript
    killed, _, held = transcript.partition("v5.4.1 [in progress]")
    assert AT_WORK not in killed
    assert AT_WORK in held and "What would you like" not in held.partition("installation location")[0]
    assert [(entry["name"], entry["status"]) for entry in user.installations()] == [
        ("v5.3.2", "in_progress"),
        ("v5.4.1", "finished"),
    ]


def test_a_place_that_another_run_installs_is_refused_once_it_is_answered_without_the_entries_of_the_refused_run(
    user, sandbox
):
    installation = Moment(user, sandbox, "download", "-p", user.home / "elsewhere")
    [entry] = user.installations()
    terminal = wizard(user, sandbox, "v5.4.1")
    terminal.wait_for(AT_WORK)
    terminal.answer("installation location", "~/elsewhere")
    terminal.wait_until(lambda: "already exists" in terminal.transcript() or REFUSED in terminal.transcript())
    if REFUSED not in terminal.transcript():
        terminal.answer("already exists", "y")

    assert terminal.finish() == 1
    assert REFUSED in terminal.transcript()
    # The entry that it wrote for the place that it offered first goes too.
    assert user.installations() == [entry]
    installation.release()
    installation.run.finish().check()


# A refusal of each kind that a name meets on this host, as the wizard says it before it asks anything.
REFUSED_NAMES = [
    ("a\u3164", "en", "it is a filler, which shows nothing"),
    ("\u0301a", "en", "it is a mark with nothing before it to stand on"),
    ("\u2800", "cn", "它是空白的点字图案"),
    ("a" * 201, "cn", "201 字节太长"),
]


@pytest.mark.parametrize(
    "name, locale, reason",
    REFUSED_NAMES,
    ids=[ascii(case[0])[:10] for case in REFUSED_NAMES],
)
def test_the_wizard_refuses_a_name_for_its_reason_in_the_chosen_language(user, sandbox, name, locale, reason):
    terminal = wizard(user, sandbox, name, locale=locale)

    assert terminal.finish() == 1
    screen = terminal.transcript().replace("\n", "")
    assert INVALID[locale] in screen and reason in screen, screen
    assert user.installations() == []
