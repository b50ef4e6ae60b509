"""`qob fix` brings an installation back under its own entry."""

import json
import shutil

import pytest

from harness import Key, places, wait_until
from harness.holds import Hold
from harness.recorded import install_at
from sandbox import Stall


def assert_works_again(user, entry):
    [fixed] = user.installations()
    assert (fixed["id"], fixed["path"], fixed["status"]) == (entry["id"], entry["path"], "finished")
    run = user.qob("run", "orvik.py --version && orvik.py build").check()
    assert run.stdout.endswith("QEV-ORVIK v5.3.2 (orvik-core 1.4.0)\nBuilt with qev-gcc 14.2.0\n")


def test_a_deleted_environment_and_a_damaged_tool_are_made_anew(user, sandbox):
    user.qob("install", "-i", "v5.3.2", "--version-name", "mine", "--orvik-features", "docs").check()
    [entry] = user.installations()
    shutil.rmtree(user.tools / "python")
    (user.tools / "compiler/14.2.0/bin/qev-gcc").write_text("#!/bin/sh\necho damaged\n")
    (user.work / "qob_config.toml").unlink()
    sandbox.forget_requests()

    run = user.qob("fix", "-p", entry["path"]).check()

    assert "Tool 'compiler' is installed with version" in run.stderr
    assert_works_again(user, entry)
    user.qob("run", "python -c 'import orvik_docs'").check()
    assert [path.name for path in (user.tools / "compiler").iterdir()] == ["14.2.0"]
    assert not sandbox.requests("/releases/download/"), "the archives that were there were downloaded again"
    assert not (user.work / "qob_config.toml").exists()
    assert [each["eventName"] for each in sandbox.telemetry() if each.get("subcommand") is None] == []


def test_a_first_run_that_was_killed_in_its_fetch_is_completed(user, sandbox):
    tools = user.home / "my tools"
    sandbox.inject("git-upload-pack", Stall(in_body=True), method="POST")
    first = user.start(user.executable, "install", "-i", "v5.3.2", "--tool-install-folder-name", tools)
    sandbox.wait_for_request("git-upload-pack", method="POST")
    first.kill()
    sandbox.clear_faults()
    [entry] = user.installations()
    assert entry["status"] == "in_progress"

    user.qob("fix", "-p", entry["path"]).check()

    assert_works_again(user, entry)
    assert (tools / "compiler").is_dir()


@pytest.mark.parametrize(
    "arguments, complaint", [(["-p", "."], "Invalid ORVIK directory: "), ([], "No versions found.")]
)
def test_there_must_be_something_to_fix(user, arguments, complaint):
    assert f"Error executing CLI: {complaint}" in user.qob("fix", *arguments).check(1).stderr
    assert not user.base.exists()


def spelled_otherwise(user, path):
    """Another spelling of the same folder: on Windows in capitals, and on either host with a separator after it."""
    return path.upper() + "\\" if user.is_windows else path + "/"


def test_a_folder_that_two_entries_name_is_fixed_only_where_a_terminal_says_which_stays(any_user):
    user = any_user
    [first, second] = install_at(user, ("first", "x/qev-orvik"), ("second", "x/qev-orvik"))
    content = json.loads(user.installations_file.read_text())
    second["path"] = content["orvikInstalled"][1]["path"] = spelled_otherwise(user, second["path"])
    user.installations_file.write_text(json.dumps(content))
    before = user.installations_file.read_bytes()

    refusals = [user.qob("fix", "-p", path).check(1).stderr for path in (first["path"], second["path"])]
    assert all(
        ": id0 (first); id1 (second). Fix it in a terminal, which asks which of them stays" in each for each in refusals
    )
    assert f"2 installations are recorded at {first['path']}: id0" in refusals[0]
    refused = user.qob("-l", "cn", "fix", "-p", first["path"]).check(1).stderr
    assert f"{first['path']} 处记录了 2 个安装：id0（first）；id1（second）。" in refused
    assert user.installations_file.read_bytes() == before


def test_a_terminal_chooses_which_of_two_entries_of_one_checkout_is_fixed_and_the_other_gives_way(user):
    user.qob("install", "-i", "v5.3.2").check()
    content = json.loads(user.installations_file.read_text())
    [entry] = content["orvikInstalled"]
    twin = {**entry, "id": "twin", "name": "mine", "path": spelled_otherwise(user, entry["path"])}
    content["orvikInstalled"].append(twin)
    user.installations_file.write_text(json.dumps(content))

    terminal = user.terminal(user.executable, "fix", "-p", entry["path"])
    offered = f"Several installations are recorded at {entry['path']}"
    terminal.wait_until(lambda: f"  mine ({user.base}" in terminal.transcript())
    assert offered in terminal.transcript().replace("\n", "")
    terminal.send(Key.DOWN, Key.ENTER)
    assert terminal.finish() == 0, terminal.transcript()

    [fixed] = user.installations()
    assert (fixed["id"], fixed["name"], fixed["status"]) == ("twin", "mine", "finished")
    assert json.loads(user.installations_file.read_text())["orvikSelectedId"] == "twin"
    assert user.qob("run", "orvik.py --version").check().stdout.endswith("QEV-ORVIK v5.3.2 (orvik-core 1.4.0)\n")


def test_while_a_fix_runs_only_the_entry_that_a_terminal_chose_is_marked_as_being_repaired(user):
    user.qob("install", "-i", "v5.3.2").check()
    content = json.loads(user.installations_file.read_text())
    [entry] = content["orvikInstalled"]
    content["orvikInstalled"].append({**entry, "id": "twin", "name": "mine"})
    user.installations_file.write_text(json.dumps(content))
    holding = Hold(user, "bash", "orvik_script_")

    terminal = user.terminal(user.executable, "fix", "-p", entry["path"])
    terminal.wait_until(lambda: f"  mine ({user.base}" in terminal.transcript())
    terminal.send(Key.DOWN, Key.ENTER)
    wait_until(holding.reached)

    assert [(each["id"], each["status"]) for each in user.installations()] == [
        (entry["id"], "finished"),
        ("twin", "being_repaired"),
    ]
    terminal.kill()


WAITING = "waiting for another run of qob, which is installing, repairing, renaming or removing the installation at"


def test_a_fix_that_waited_for_a_removal_looks_at_the_folder_again_and_makes_nothing_there(user, sandbox):
    [entry] = install_at(user, ("main", "main/qev-orvik"))
    checkout = user.base / "main/qev-orvik"
    (checkout / "tools").mkdir()
    (checkout / "tools/tools.json").write_text('{"version": 2, "tools": []}')
    held = user.work / "held"
    library = places.built(user.build / "tests" / "libheld_calls_probe.so")
    removal = user.start(
        user.executable,
        "remove",
        "main",
        environment={"LD_PRELOAD": str(library), "HELD_RENAMING": "qev-orvik", "HELD_MARK": str(held)},
    )
    wait_until(lambda: held.exists() and held.read_text())

    fix = user.start(user.executable, "fix", "-p", entry["path"])
    fix.wait_for(WAITING)
    held.write_text("")
    removal.finish().check()

    assert f"Invalid ORVIK directory: {entry['path']}" in fix.finish().check(1).stderr
    assert not checkout.parent.exists() and user.installations() == []
    assert sandbox.requests("/vantrel/") == []


def test_a_name_that_the_repair_could_not_use_leaves_the_entry_as_it_was_until_it_is_renamed(user):
    user.qob("install", "-i", "v5.3.2", "--version-name", "mine").check()
    content = json.loads(user.installations_file.read_text())
    [entry] = content["orvikInstalled"]
    entry["name"] = "mine$(x)"
    user.installations_file.write_text(json.dumps(content))

    for _ in range(2):
        refused = user.qob("fix", "-p", entry["path"]).check(1).stderr
        assert refused.endswith(
            'Error executing CLI: Invalid version name: mine$(x): "$" (U+0024) is not allowed: a shell, a script or Windows would read it as syntax. '
            f"Rename it with `qob rename {entry['id']} <new name>` first\n"
        )
        assert "Marked installation" not in refused
        assert user.installations() == content["orvikInstalled"]

    user.qob("rename", entry["id"], "v5.3.2 (old)").check()
    user.qob("fix", "-p", entry["path"]).check()
    assert_works_again(user, entry)
    assert (user.tools / "activate_orvik_v5.3.2 (old).sh").is_file()


def script_names(user, name):
    if user.is_windows:
        return {f"Microsoft.{name}.PowerShell_profile.ps1", f"Microsoft.{name}.PowerShell_deactivate.ps1"} | {
            f"Microsoft.{name}_profile.bat",
            f"Microsoft.{name}_deactivate.bat",
        }
    return {f"activate_orvik_{name}.sh", f"deactivate_orvik_{name}.sh"}


def scripts_name(user, entry):
    """The name in the file names of the scripts that the entry records."""
    form = "Microsoft.{}.PowerShell_profile.ps1" if user.is_windows else "activate_orvik_{}.sh"
    prefix, suffix = form.split("{}")
    return user.local_path(entry["activationScript"]).name.removeprefix(prefix).removesuffix(suffix)


def scripts_in(user, folder):
    return {file.name for file in folder.iterdir() if file.suffix in (".sh", ".ps1", ".bat")}


@pytest.mark.parametrize("taken", [False, True], ids=["old name free", "old name taken by another installation"])
def test_a_repair_after_a_rename_takes_the_scripts_of_the_old_name_that_are_still_its_own(any_user, request, taken):
    user = any_user
    install = ["install", "-i", "v5.3.2"]
    if user.is_windows:
        request.getfixturevalue("stand_ins").put_on_path("git", "python")
        install += ["-a", "true", "--create-bat-activation-script", "true"]
    desktop = user.home / "Desktop"
    desktop.mkdir(exist_ok=True)
    user.qob(*install, "--version-name", "first").check()
    user.qob("rename", "first", "newer").check()
    other = "first" if taken else "kept"
    # Elsewhere, so that it is an installation of its own and not the same checkout again. Where the renamed entry
    # still records the scripts of the name, the new one has scripts of its own.
    user.qob(*install, "--version-name", other, "-p", user.home / "elsewhere").check()
    [renamed] = [entry for entry in user.installations() if entry["name"] == "newer"]
    [own] = [scripts_name(user, entry) for entry in user.installations() if entry["name"] == other]
    assert (own != other) == taken

    user.qob("fix", "-p", renamed["path"]).check()
    assert scripts_in(user, user.tools) == script_names(user, "newer") | script_names(user, own)
    user.qob("remove", "newer").check()

    assert scripts_in(user, user.tools) == script_names(user, own)
    assert [file.stem.split("_")[1] for file in desktop.iterdir()] == [own]
    [left] = user.installations()
    assert left["path"] in user.local_path(left["activationScript"]).read_text(encoding="utf-8-sig")


def test_a_repair_after_a_rename_leaves_the_scripts_that_another_entry_records_and_the_users_own_file(
    any_user, request
):
    user = any_user
    install = ["install", "-i", "v5.3.2"]
    if user.is_windows:
        request.getfixturevalue("stand_ins").put_on_path("git", "python")
        install += ["-a", "true", "--create-bat-activation-script", "true"]
    # Two of one name, the later with scripts of its own.
    user.qob(*install, "--version-name", "twin", "-p", user.home / "elsewhere").check()
    user.qob(*install, "--version-name", "twin").check()
    user.qob(*install, "--version-name", "first", "-p", user.home / "third").check()
    [last] = [entry for entry in user.installations() if entry["path"].startswith(user.host_path(user.base))]
    user.qob("rename", last["id"], "solo").check()
    user.qob("rename", "first", "newer").check()
    [own] = [
        user.tools / name for name in script_names(user, "first") if "deactivate.ps1" in name or "deactivate_" in name
    ]
    own.write_text("the user's own\n")

    for name in ("solo", "newer"):
        [entry] = [entry for entry in user.installations() if entry["name"] == name]
        user.qob("fix", "-p", entry["path"]).check()

    left = script_names(user, "twin") | script_names(user, "solo") | script_names(user, "newer") | {own.name}
    assert scripts_in(user, user.tools) == left
    assert own.read_text() == "the user's own\n"
