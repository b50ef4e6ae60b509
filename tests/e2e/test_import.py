"""`qob import`: installations that were made without qob."""

import json

import pytest

from harness import places, wait_until
from harness.recorded import activation_script, install, install_at, names, record, run_import


def test_each_record_becomes_a_finished_entry_with_its_own_python(any_user):
    user = any_user
    run_import(user, record(user, -3, "v5.1"), record(user, 2, "v5.2")).check()

    first, second = user.installations()
    tools = user.work / "old tools"
    python = tools / "python_env/env-3" / ("Scripts/python.exe" if user.is_windows else "bin/python")
    assert user.local_path(first.pop("activationScript")).is_file()
    assert first == {
        "id": "-3",
        "name": "v5.1",
        "path": user.host_path(user.work / "old/checkout-3"),
        "orvikToolsPath": user.host_path(tools),
        "python": user.host_path(python),
        "status": "finished",
    }
    assert second["name"] == "v5.2"
    assert json.loads(user.installations_file.read_text())["orvikSelectedId"] == ""


def test_an_imported_installation_is_listed_run_and_removed(user):
    run_import(user, record(user, 1, "v5.1")).check()

    assert "v5.1" in user.qob("list").check().stdout
    shown = user.qob("run", 'echo "$BOARD|$QEV_ORVIK_VERSION|$PATH"', "v5.1").check().stdout
    assert "it's a $board|" in shown and "/opt/first:/opt/second:" in shown and "stale" not in shown

    user.qob("remove", "v5.1").check()
    assert user.installations() == []
    assert not (user.work / "old/checkout1").exists()
    assert list(user.tools.glob("*.sh")) == []


def test_importing_again_replaces_the_entry_and_keeps_the_selection(user):
    first, second = record(user, 1, "v5.1"), record(user, 2, "v5.2")
    run_import(user, first, second).check()
    user.qob("select", "v5.2").check()

    first["envVars"]["ORVIK_PYTHON_ENV_PATH"] += "-new"
    run_import(user, first).check()

    assert [entry["id"] for entry in user.installations()] == ["2", "1"]
    assert user.installations()[1]["python"].endswith("env1-new/bin/python")
    assert json.loads(user.installations_file.read_text())["orvikSelectedId"] == "2"


@pytest.mark.parametrize(
    "changes, message",
    [
        ({"id": 1}, "The id 1 already belongs to the installation v5.1"),
        ({"id": 2}, "The id 2 already belongs to the installation v5.2"),
        ({"orvikVersion": "a$(b)"}, "Invalid version name"),
        ({"orvikVersion": "a\nb"}, "Invalid version name"),
        ({"envVars": {"ORVIK_PYTHON_ENV_PATH": "/x/python_env", "Path": ""}}, "has no PATH"),
        ({"envVars": {"ORVIK_PYTHON_ENV_PATH": "/x/venv", "PATH": ""}}, "does not lie in a python_env directory"),
        ({"active": None}, "Failed to parse config file: invalid type: null"),
    ],
)
def test_one_faulty_record_ends_the_import_before_anything_is_written(user, changes, message):
    run_import(user, record(user, 1, "v5.1")).check()
    records = record(user, 2, "v5.2"), record(user, 3, "v5.3", **changes)
    user.remember_files()

    assert message in run_import(user, *records).check(1).stderr
    assert user.changes_outside([user.logs, user.work / "tool_set.json"]) == []


def test_an_installations_file_that_does_not_parse_is_left_as_it_is(user):
    user.tools.mkdir(parents=True)
    user.installations_file.write_text('{"gitPath": ')

    run_import(user, record(user, 1, "v5.1")).check(1)

    assert [file.read_text() for file in user.tools.iterdir()] == ['{"gitPath": ']


# Names that Windows, or a program that reads its arguments and paths in an ANSI code page, would take for another.
WINDOWS_CLASHES = [
    ([], ["Bar", "bar"], "bar: Windows would not tell it from Bar of the same run, which differs only in case"),
    (["Foo"], ["FOO"], "FOO: Windows would not tell it from that of the installed Foo, which differs only in case"),
    (
        ["v1"],
        ["ｖ１"],
        'ｖ１: a program in code page 874 would not tell it from that of the installed v1: it reads both as "v1"',
    ),
    ([], ["v1．"], 'v1．: Windows drops the "." or " " at the end of "v1."; a program in code page 874 reads the name'),
    ([], ["ＣＯＮ"], 'ＣＯＮ: "CON" is the name of a device on Windows; a program in code page 874 reads the name as "CON"'),
    ([], ["－－help"], '－－help: a command would take a name that begins with "-" for an option; a program in code page'),
]


@pytest.mark.parametrize("installed, imported, reason", WINDOWS_CLASHES)
def test_windows_refuses_a_name_that_it_would_read_as_another_before_anything_is_written(
    any_user, installed, imported, reason
):
    user = any_user
    install(user, *installed)
    records = [record(user, number, name) for number, name in enumerate(imported, start=len(installed))]
    user.remember_files()

    run = run_import(user, *records)

    if user.is_windows:
        assert f"Error executing CLI: Invalid version name: {reason}" in run.check(1).stderr
        assert user.changes_outside([user.logs, user.work / "tool_set.json"]) == []
    else:
        run.check()
        assert names(user) == [*installed, *imported]


def test_names_of_real_text_keep_their_joiners(any_user):
    imported = ["نسخه\u200cها", "क्\u200cष", "ශ්\u200dරී", "👩\u200d💻dev"]
    run_import(any_user, *[record(any_user, number, name) for number, name in enumerate(imported)]).check()
    assert names(any_user) == imported


def test_a_record_whose_checkout_or_scripts_would_be_another_installations_is_refused(any_user):
    user = any_user
    [rel] = install_at(user, ("rel", "rel/qev-orvik"))
    inside = record(user, 1, "inner", orvikLocation=user.host_path(user.base / "rel/qev-orvik/inner"))
    outer = record(user, 2, "outer")
    holding = record(user, 3, "holding", orvikLocation=user.host_path(user.work / "old"))
    clashing = record(user, 4, "rel_x"), record(user, 5, "rel/x")
    scripts = activation_script(user, "rel_x")
    user.remember_files()
    for records, refusal in [
        ([inside], f"would lie inside that of the installed rel at {rel['path']}"),
        ([outer, holding], "would hold that of outer of the same run"),
        (
            clashing,
            f"The scripts of rel/x, such as {scripts}, would have the file names of those of rel_x of the same run",
        ),
    ]:
        assert refusal in run_import(user, *records).check(1).stderr.splitlines()[-1]
    assert user.changes_outside([user.logs, user.work / "tool_set.json"]) == []


def test_records_of_one_name_at_other_places_each_activate_their_own_checkout(user):
    run_import(user, record(user, 1, "v5.1"), record(user, 2, "v5.1")).check()
    run_import(user, record(user, 3, "v5.1")).check()

    entries = user.installations()
    assert len({entry["activationScript"] for entry in entries}) == 3
    for entry in entries:
        shown = user.qob("run", 'printf "%s\\n" "$ORVIK_PATH"', entry["id"]).check().stdout
        assert shown.splitlines()[-1] == entry["path"]
    user.qob("remove", "1").check()
    assert user.local_path(entries[1]["activationScript"]).is_file()


def held_as_it_writes_the_scripts_of(user, version, *records):
    """Starts an import of the records and returns once it holds the first script of `version`, with the mark that lets
    it go on."""
    (user.work / "tool_set.json").write_text(json.dumps(records))
    held = user.work / "held"
    holding = {
        "LD_PRELOAD": str(places.built(user.build / "tests" / "libheld_calls_probe.so")),
        "HELD_RENAMING_TO": activation_script(user, version),
        "HELD_MARK": str(held),
    }
    run = user.start(user.executable, "import", "tool_set.json", environment=holding)
    wait_until(lambda: held.exists() and held.read_text() != "")
    return run, held


@pytest.mark.parametrize(
    "command, ids, selected", [(("select", "v5.2"), ["1", "2", "3"], "2"), (("remove", "v5.1"), ["2", "3"], "")]
)
def test_a_selection_or_removal_beside_an_import_stays(user, command, ids, selected):
    run_import(user, record(user, 1, "v5.1"), record(user, 2, "v5.2")).check()
    user.qob("select", "v5.1").check()
    importing, held = held_as_it_writes_the_scripts_of(user, "v5.3", record(user, 3, "v5.3"))

    user.qob(*command).check()
    held.write_text("")
    importing.finish().check()

    content = json.loads(user.installations_file.read_text())
    assert [entry["id"] for entry in content["orvikInstalled"]] == ids
    assert content["orvikSelectedId"] == selected
