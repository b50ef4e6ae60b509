"""What one installation has on disk stays its own: no checkout lies in another's, no scripts are another's, and no
tool of a catalogue takes a name that qob keeps in the tools folder."""

import json
import re

import pytest

from harness import wait_until
from harness.recorded import activation_script, install_at, names
from sandbox import Stall, archive_of
from sandbox.tools import File, Tool
from test_beside_removal import Moment
from test_wizard import wizard


def installed(entry):
    return f"the installed {entry['name']} at {entry['path']}"


def script_clashes(user):
    """A new name, and an installed one whose scripts would have the same file names. Windows knows one file by either
    case."""
    return [("release_v5.4", "release/v5.4")] + ([("REL_v5", "rel/v5")] if user.is_windows else [])


def meetings(user):
    """A new name, the installed (name, checkout) and what the refusal says of it."""
    clashes = [
        (new, (name, f"{name}/qev-orvik"), "would have the file names of those of")
        for new, name in script_clashes(user)
    ]
    inside = [("rel/qev-orvik", ("rel", "rel/qev-orvik"), "would lie inside that of")]
    if user.is_windows:
        inside.append(("REL/qev-orvik", ("rel", "rel/qev-orvik"), "would lie inside that of"))
    return [*inside, ("top", ("top/qev-orvik", "top/qev-orvik/qev-orvik"), "would hold that of"), *clashes]


def test_an_installation_that_would_meet_another_is_refused_before_anything_is_made(any_user):
    for name, entry, refusal in meetings(any_user):
        [other] = install_at(any_user, entry)
        before = any_user.installations_file.read_text(), sorted(any_user.base.rglob("*"))
        run = any_user.qob("install", "-i", "v5.3.2", "--version-name", name)
        assert f"{refusal} {installed(other)}" in run.check(1).stderr.splitlines()[-1], name
        assert (any_user.installations_file.read_text(), sorted(any_user.base.rglob("*"))) == before, name
        chinese = any_user.qob("-l", "cn", "install", "-i", "v5.3.2", "--version-name", name).check(1).stderr
        assert f"已安装的 {other['name']}（位于 {other['path']}）" in chinese, name


def test_a_rename_refuses_the_scripts_of_another_name_but_takes_an_equal_name(any_user):
    for new, name in script_clashes(any_user):
        _, other = install_at(any_user, ("kept", "kept/qev-orvik"), (name, f"{name}/qev-orvik"))
        stderr = any_user.qob("rename", "kept", new).check(1).stderr
        assert stderr.splitlines()[-1] == (
            f"Error executing CLI: The scripts of {new}, such as {activation_script(any_user, new)}, would have the "
            f"file names of those of {installed(other)}"
        )
        assert names(any_user) == ["kept", name]
        any_user.qob("rename", "kept", name).check()
        assert names(any_user) == [name, name]


def test_checkouts_are_compared_where_they_lie_on_disk(user):
    (user.base / "rel").mkdir(parents=True)
    (user.base / "link").symlink_to(user.base / "rel")
    [other] = install_at(user, ("rel", "link/qev-orvik"))

    run = user.qob("install", "-i", "v5.3.2", "--version-name", "rel/qev-orvik")

    assert run.check(1).stderr.splitlines()[-1].endswith(f"would lie inside that of {installed(other)}")


def test_a_removal_leaves_the_scripts_that_another_entry_of_the_name_records(any_user):
    first, second = install_at(any_user, ("twin", "one/qev-orvik"), ("twin", "two/qev-orvik"))
    script = any_user.local_path(first["activationScript"])
    # They activate the checkout that was installed last.
    script.write_text(f"ORVIK_PATH={second['path']}\n")

    any_user.qob("remove", "id1").check()

    assert script.read_text() == f"ORVIK_PATH={second['path']}\n"
    any_user.qob("remove", "id0").check()
    assert not script.exists()


def test_checkouts_that_an_older_release_put_inside_one_another_outlive_the_removal_of_an_outer_one(any_user):
    # Listed from the outside in, the order in which each would refuse to go.
    _, middle, inner = install_at(
        any_user,
        ("rel", "rel/qev-orvik"),
        ("rel/qev-orvik", "rel/qev-orvik/qev-orvik"),
        ("rel/qev-orvik/qev-orvik", "rel/qev-orvik/qev-orvik/qev-orvik"),
    )
    kept = any_user.base / "rel/qev-orvik/qev-orvik/qev-orvik/orvik.py"
    kept.write_text("")

    for outer, held in [("rel", middle), ("rel/qev-orvik", inner)]:
        refusal = any_user.qob("remove", outer).check(1).stderr.splitlines()[-1]
        assert refusal.endswith(f"it holds the checkout of {installed(held)}, which is to be removed first"), refusal
    assert kept.exists() and len(names(any_user)) == 3
    # A purge takes the innermost one first, and then each that held it may go.
    any_user.qob("purge").check()
    assert names(any_user) == [] and not (any_user.base / "rel").exists()


def activated_checkout(user, stand_ins, entry):
    """The checkout that `qob run` activates for the entry. Under Wine, PowerShell is a stand-in that runs nothing, so
    there it is what the script that the run sources sets."""
    if not user.is_windows:
        return user.qob("run", 'printf %s "$ORVIK_PATH"', entry["id"]).check().stdout.splitlines()[-1]
    marker = f"echo {entry['id']}"
    user.qob("run", marker, entry["id"]).check()
    script = stand_ins.scripts(marker)[-1]
    sourced = user.local_path(re.search(r"^\. '(.*)'$", script, re.MULTILINE)[1])
    return re.search(r'"ORVIK_PATH" = "(.*)"', sourced.read_text(encoding="utf-8-sig"))[1]


def own_files(user):
    """The scripts in the tools folder and the shortcuts on the desktop."""
    scripts = {file.name for file in user.tools.iterdir() if file.suffix in (".sh", ".ps1", ".bat")}
    return scripts | {file.name for file in (user.home / "Desktop").iterdir()}


def installing(user, request):
    """The command that installs v5.4.1 with every script, and the stand-ins of a Windows user."""
    install = [user.executable, "install", "-i", "v5.4.1"]
    stand_ins = None
    if user.is_windows:
        stand_ins = request.getfixturevalue("stand_ins")
        stand_ins.put_on_path("git", "python")
        install += ["-a", "true", "--create-bat-activation-script", "true"]
    (user.home / "Desktop").mkdir(exist_ok=True)
    return install, stand_ins


@pytest.mark.parametrize("together", [False, True], ids=["one after the other", "at once"])
def test_one_version_in_two_places_activates_each_its_own_checkout_until_each_is_removed(any_user, request, together):
    user = any_user
    install, stand_ins = installing(user, request)
    places = [[], ["-p", user.home / "elsewhere"]]
    if together:
        for run in [user.start(*install, *place) for place in places]:
            run.finish().check()
    else:
        for place in places:
            user.run(*install, *place).check()

    entries = user.installations()
    assert [activated_checkout(user, stand_ins, entry) for entry in entries] == [entry["path"] for entry in entries]
    # Whichever came first keeps the file names that the name has always given.
    first, second = sorted(
        entries,
        key=lambda entry: entry["activationScript"] != user.host_path(user.tools / activation_script(user, "v5.4.1")),
    )
    assert first["activationScript"] != second["activationScript"]
    files = own_files(user)

    # Removed in the other order when they were made at once.
    gone, kept = (second, first) if together else (first, second)
    user.qob("remove", gone["id"]).check()
    assert activated_checkout(user, stand_ins, kept) == kept["path"]
    assert user.local_path(kept["activationScript"]).is_file()
    left = own_files(user)
    assert left < files and len(left) == len(files) // 2
    user.qob("remove", kept["id"]).check()
    assert own_files(user) == set() and user.installations() == []


def test_an_installation_at_the_place_of_a_renamed_one_takes_away_the_scripts_that_only_that_one_recorded(
    any_user, request
):
    user = any_user
    install, stand_ins = installing(user, request)
    user.run(*install).check()
    files = own_files(user)
    user.qob("rename", "v5.4.1", "stable").check()
    [renamed] = user.installations()
    user.qob("fix", "-p", renamed["path"]).check()
    assert own_files(user).isdisjoint(files)

    user.run(*install).check()

    [entry] = user.installations()
    assert entry["name"] == "v5.4.1" and own_files(user) == files


def test_the_first_installation_of_a_name_has_its_scripts_at_the_place_typed_into_the_wizard(someone, sandbox, request):
    user = someone
    stand_ins = request.getfixturevalue("stand_ins") if user.is_windows else None
    (user.home / "Desktop").mkdir(exist_ok=True)
    terminal = wizard(user, sandbox, "v5.4.1", *(["install_all_prerequisites = true"] if user.is_windows else []))
    terminal.answer("installation location", str(user.host_path(user.home / "typed")))
    terminal.answer("save the installer configuration", "n")

    assert terminal.finish() == 0, terminal.transcript()
    [entry] = user.installations()
    assert entry["path"] == user.host_path(user.home / "typed/v5.4.1/qev-orvik")
    assert entry["activationScript"] == user.host_path(user.tools / activation_script(user, "v5.4.1"))
    assert activated_checkout(user, stand_ins, entry) == entry["path"]
    assert not [name for name in own_files(user) if "-v5.4.1-" in name]


def test_the_pending_entry_of_a_place_typed_into_the_wizard_tells_a_run_at_the_first_place_whose_scripts_are_whose(
    user, sandbox
):
    sandbox.keep_tools("compiler")
    sandbox.inject("/compiler-", Stall(in_body=True), times=1)
    typed = wizard(user, sandbox, "v5.4.1")
    typed.answer("installation location", str(user.home / "typed"))
    # Between its pending entry and its scripts.
    sandbox.wait_for_request("/compiler-")
    at_first_place = user.start(user.executable, "install", "-i", "v5.4.1")
    first_place = str(user.base / "v5.4.1/qev-orvik")
    wait_until(lambda: first_place in [entry["path"] for entry in user.installations()])

    [pending] = [entry for entry in user.installations() if entry["path"] == first_place]
    assert "-v5.4.1-" in pending["activationScript"]
    sandbox.clear_faults()
    typed.answer("save the installer configuration", "n")
    assert typed.finish() == 0
    at_first_place.finish().check()
    entries = user.installations()
    assert [activated_checkout(user, None, entry) for entry in entries] == [entry["path"] for entry in entries]
    by_place = {entry["path"]: entry["activationScript"] for entry in entries}
    assert by_place[str(user.home / "typed/v5.4.1/qev-orvik")] == str(user.tools / activation_script(user, "v5.4.1"))
    assert by_place[first_place] == pending["activationScript"]


def test_a_repair_beside_an_installation_of_the_name_elsewhere_keeps_the_scripts_that_the_pending_entry_leaves_it(
    user, sandbox
):
    user.qob("install", "-i", "v5.4.1").check()
    [first] = user.installations()
    elsewhere = Moment(user, sandbox, "download", "-p", user.home / "elsewhere")

    user.qob("fix", "-p", first["path"]).check()

    repaired = next(entry for entry in user.installations() if entry["id"] == first["id"])
    assert repaired["activationScript"] == first["activationScript"]
    elsewhere.release()
    elsewhere.run.finish().check()
    entries = user.installations()
    assert [activated_checkout(user, None, entry) for entry in entries] == [entry["path"] for entry in entries]


def test_an_installation_beside_another_installations_file_leaves_it_the_scripts_that_activate_its_checkout(
    any_user, request
):
    user = any_user
    install, stand_ins = installing(user, request)
    user.run(*install).check()
    [first] = user.installations()
    other = ["--qev-orvik-json-path", user.home / "other"]
    user.run(*install, *other, "-p", user.home / "elsewhere").check()
    [second] = json.loads((user.home / "other/qob_orvik.json").read_bytes())["orvikInstalled"]

    assert second["activationScript"] != first["activationScript"]
    assert activated_checkout(user, stand_ins, first) == first["path"]
    user.qob("remove", second["id"], *other).check()
    assert activated_checkout(user, stand_ins, first) == first["path"]
    assert not user.local_path(second["activationScript"]).exists()


# Windows drops the dots and spaces that end a name: such a tool would take the folder of the Git that qob puts in the
# tools folder, whether or not that is there yet.
TAKING_OWN_NAMES = {
    "a lock file": (".compiler-14.2.0.tool.lock", "1.0", 'a name that begins with "."', False),
    "the Python environments": ("python", "1.0", "python/v5.4.1/venv", False),
    "a name too long": ("x" * 300, "1.0", "paths too long for this system", False),
    "a version too long": ("tool", "9" * 300, "paths too long for this system", False),
    "qob's Git with a dot": ("git.", "1.0", "which is qob's own", True),
    "qob's Git with a space": ("git ", "1.0", "which is qob's own", True),
}


@pytest.mark.parametrize("name, version, kept, windows_only", TAKING_OWN_NAMES.values(), ids=TAKING_OWN_NAMES)
def test_a_tool_named_like_what_qob_keeps_in_the_tools_folder_is_refused_before_anything_is_fetched(
    someone, sandbox, name, version, kept, windows_only
):
    user = someone
    if windows_only and not user.is_windows:
        pytest.skip("only Windows drops the end of such a name")
    sandbox.keep_tools("compiler")
    sandbox.add_tools(Tool(name, version, "tar", archive=archive_of("tool.tar", [File("bin/tool", "")])))

    refused = user.qob("install", "-i", "v5.4.1").check(1).stderr
    kept = kept.replace("/", "\\") if user.is_windows else kept
    assert f"Refusing the tool {name} {version} of the catalogue: " in refused and kept in refused
    assert sandbox.requests("/releases/download/") == []
    made = {place.name for place in user.tools.iterdir()} if user.tools.exists() else set()
    assert name not in made and name.rstrip(". ") not in made
    assert not list(user.tools.glob("*.lock"))
