"""The commands on installed versions, given an installations file."""

import contextlib
import json
import os
import re
import subprocess
import unicodedata

import pytest

from harness import Key, places, wait_until
from harness.recorded import checkout, install, install_at, names


def test_select_rename_and_remove_show_in_the_list(any_user):
    elsewhere = ("--qev-orvik-json-path", any_user.work / "other place")
    install(any_user, "old", "new", "spare", folder=elsewhere[1])
    assert "activate_orvik_1.sh" in any_user.qob("select", checkout(any_user, 1), *elsewhere).check().stderr
    assert "Version renamed." in any_user.qob("rename", "new", "新 é", *elsewhere).check().stdout
    assert "Removed version: old" in any_user.qob("remove", "old", *elsewhere).check().stdout
    assert "Version old not installed" in any_user.qob("select", "old", *elsewhere).check(1).stderr

    listed = any_user.qob(*elsewhere, "list").check().stdout
    assert listed.endswith(
        "Installed versions:\n"
        f"- 新 é (selected) [ok] [{any_user.host_path(checkout(any_user, 1))}]\n"
        f"- spare [ok] [{any_user.host_path(checkout(any_user, 2))}]\n"
    )
    assert not checkout(any_user, 0).exists() and not any_user.installations_file.exists()


HOSTILE = "a\x1b]0;x\x07\x1b[2Jb"
FORGED = "\n2026-01-01 00:00:00 - INFO - Successfully installed ORVIK"


@pytest.mark.parametrize("locale", ["en", "cn"])
def test_names_and_paths_from_the_file_cannot_steer_the_terminal_or_forge_a_record(any_user, locale):
    install(any_user, HOSTILE, "c\u009b2Jd")
    content = json.loads(any_user.installations_file.read_text())
    content["orvikInstalled"][0]["path"] += "\u202e"
    content["orvikInstalled"][1]["activationScript"] += FORGED
    any_user.installations_file.write_text(json.dumps(content))
    shown = ["a\\x1b]0;x\\x07\\x1b[2Jb", "c\\u009b2Jd", "qev-orvik\\u202e"]

    piped = any_user.qob("-l", locale, "list").check().output
    outputs, listings = [piped], [piped]
    if not any_user.is_windows:
        listing = any_user.terminal(any_user.executable, "-l", locale, "list")
        choice = any_user.terminal(any_user.executable, "-l", locale, "select")
        choice.answer(shown[1])
        assert listing.finish() == choice.finish() == 0
        outputs += [listing.raw_output.decode(), choice.raw_output.decode()]
        listings.append(listing.transcript())
    for output in outputs:
        assert not any(character in output for character in "\x07\x9b\u202e") and "\x1b]" not in output
        assert "\x1b[2J" not in output
    assert all(text in listed for text in shown for listed in listings)

    records = any_user.qob("-l", locale, "select", "id1").check().stderr
    assert "\\n2026-01-01 00:00:00 - INFO - Successfully installed ORVIK" in records
    assert "\n2026-01-01" not in records and "\n2026-01-01" not in (any_user.logs / "qob.log").read_text()


@pytest.mark.parametrize("line", ["list", "list-tools", "list-features", "select a", "rename a b", "remove a", "purge"])
def test_a_missing_or_damaged_file_is_named_and_keeps_its_bytes(user, line):
    file = user.installations_file
    missing = user.qob(*line.split())
    if not line.startswith("list"):
        assert missing.check(1).stderr.splitlines()[-1] == (
            f"Error executing CLI: There is no installations file at {file}, and --qev-orvik-json-path <folder> "
            "names the folder of another: No such file or directory (os error 2)"
        )
    user.tools.mkdir(parents=True, exist_ok=True)
    for content, fault in [
        ('{"gitPath": \n oops', ": invalid literal at line 2 column 2"),
        ('\ufeff{"gitPath": ""}', ", which begins with a byte-order mark: expected value at line 1 column 1"),
    ]:
        file.write_text(content)
        assert user.qob(*line.split()).check(1).stderr.splitlines()[-1].endswith(f"Failed to parse {file}{fault}")
        assert file.read_text() == content


NO_VERSIONS = {"en": "No versions found. Use qob install to install", "cn": "没有找到任何版本。请使用 qob install"}
HINT = {"en": "Hint: if you installed QEV-ORVIK to a custom location", "cn": "提示：如果您将 QEV-ORVIK 安装到自定义位置"}
MISSING = {"en": "There is no installations file at {}", "cn": "{} 处没有安装记录文件"}


@pytest.mark.parametrize("locale", ["en", "cn"])
def test_choosing_without_an_installations_file_says_that_none_are_found_then_names_the_file(user, locale):
    missing = MISSING[locale].format(user.installations_file)
    for command in ("select", "rename"):
        errors = user.qob("-l", locale, "-v", command).check(1).stderr
        told = [f"ERROR - {NO_VERSIONS[locale]}", f"INFO - {HINT[locale]}", f"DEBUG - Error: {missing}"]
        if command == "rename":
            told = told[2:] + told[:2]
        places = [errors.find(text) for text in [*told, f"Error executing CLI: {missing}"]]
        assert -1 not in places and places == sorted(places), command


def test_twenty_renames_at_once_lose_no_change(any_user):
    install(any_user, *["old"] * 20)
    for rename in [any_user.start(any_user.executable, "rename", f"id{n}", f"new{n}") for n in range(20)]:
        rename.finish().check()
    assert names(any_user) == [f"new{n}" for n in range(20)]


def test_prompts_act_on_the_chosen_one_of_two_with_the_same_name(user):
    def choose_the_second(command, *more):
        terminal = user.terminal(user.executable, command)
        terminal.answer("❯ twin", Key.DOWN)
        if more:
            terminal.answer(*more)
        assert terminal.finish() == 0
        return terminal.transcript().replace("\n", "")

    install(user, "twin", "twin")
    (checkout(user, 1) / "tools/tools.json").write_text('{"version": 2, "tools": []}')
    (checkout(user, 1) / "tools/requirements.json").write_text('{"version": 1, "features": []}')
    for command in ("list-tools", "list-features"):
        assert f"for ORVIK: twin ({checkout(user, 1)})" in choose_the_second(command)
    assert f". '{user.tools}/activate_orvik_1.sh'" in choose_the_second("select")
    choose_the_second("rename", "Enter new name:", "second")
    assert names(user) == ["twin", "second"]
    user.qob("rename", "second", "twin").check()
    choose_the_second("remove")
    assert [entry["id"] for entry in user.installations()] == ["id0"]


def test_a_removal_by_a_name_that_two_share_asks_which_on_a_terminal_and_elsewhere_names_each(any_user):
    install(any_user, "twin", "other", "twin")
    [first, _, second] = any_user.installations()
    refused = any_user.qob("remove", "twin").check(1).stderr
    assert (
        f"2 installations are named twin; remove one by its id: id0 at {first['path']}; id2 at {second['path']}"
        in refused
    )
    assert names(any_user) == ["twin", "other", "twin"] and all(checkout(any_user, n).exists() for n in range(3))

    # Neither the file order nor the selection decides which one goes.
    any_user.qob("remove", "id2").check()
    assert [entry["id"] for entry in any_user.installations()] == ["id0", "id1"]
    assert checkout(any_user, 0).exists() and not checkout(any_user, 2).exists()


def test_a_terminal_chooses_among_those_that_share_the_name_by_their_paths(user):
    install(user, "twin", "other", "twin")
    terminal = user.terminal(user.executable, "remove", "twin")
    offered = f"❯ twin ({checkout(user, 0)}) [ok] twin ({checkout(user, 2)}) [ok]"
    terminal.wait_until(lambda: offered in " ".join(terminal.transcript().replace("\n", "").split()))
    terminal.send(Key.DOWN, Key.ENTER)
    assert terminal.finish() == 0
    assert "Removed version: twin" in terminal.transcript()
    assert [entry["id"] for entry in user.installations()] == ["id0", "id1"] and not checkout(user, 2).exists()


@pytest.mark.parametrize("command", ["remove", "fix"])
def test_a_choice_among_installations_is_asked_only_where_input_and_errors_both_are_a_terminal(user, command):
    if command == "remove":
        install(user, "twin", "twin")
        arguments, refusal = ("remove", "twin"), "2 installations are named twin; remove one by its id: id0 at"
    else:
        [entry, _] = install_at(user, ("first", "x/qev-orvik"), ("second", "x/qev-orvik"))
        arguments, refusal = ("fix", "-p", entry["path"]), ": id0 (first); id1 (second). Fix it in a terminal"
    before = user.installations_file.read_bytes()
    errors = user.work / "errors.log"

    # The question goes to standard error, which a file takes here.
    terminal = user.terminal("/bin/sh", "-c", 'exec "$@" 2>"$0"', errors, user.executable, *arguments)
    assert terminal.finish() == 1
    assert refusal in errors.read_text()
    assert user.installations_file.read_bytes() == before
    assert all(user.local_path(each["path"]).is_dir() for each in user.installations())


@pytest.mark.parametrize("locale, unfinished", [("en", "is not finished"), ("cn", "尚未完成")])
def test_selecting_an_unfinished_installation_tells_how_to_repair_it(user, locale, unfinished):
    folder = user.work / "my files"
    install(user, "done", "half", folder=folder)
    content = json.loads((folder / "qob_orvik.json").read_text())
    del content["orvikInstalled"][1]["activationScript"]
    content["orvikInstalled"][1]["status"] = "in_progress"
    (folder / "qob_orvik.json").write_text(json.dumps(content))
    repair = f"qob fix -p '{checkout(user, 1)}' --qev-orvik-json-path '{folder}'"

    records = user.qob("-l", locale, "select", "half", "--qev-orvik-json-path", folder).check().stderr
    terminal = user.terminal(user.executable, "-l", locale, "select", "--qev-orvik-json-path", folder)
    terminal.answer("❯ done", Key.DOWN)
    assert terminal.finish() == 0

    printed = terminal.transcript().replace("\n", "")
    assert all(unfinished in told and repair in told for told in (records, printed))
    assert "INFO - . " not in records and '. ""' not in printed


def test_the_activation_line_of_a_selection_works_as_typed(user):
    folder = user.work / "my files"
    install(user, "main", folder=folder)
    told = user.qob("select", "main", "--qev-orvik-json-path", folder).check().stderr
    [line] = [line.split(" - INFO - ")[1] for line in told.splitlines() if " - INFO - . " in line]
    typed = subprocess.run(["bash", "-c", f"{line} && echo $ACTIVE"], capture_output=True, text=True, check=True)
    assert typed.stdout == "id0\n"


def test_a_rename_without_an_answer_keeps_the_name(user):
    install(user, "main")
    assert "not a terminal" in user.qob("rename", "id0").check(1).stderr
    terminal = user.terminal(user.executable, "rename", "id0")
    terminal.answer("Enter new name:")
    assert terminal.finish() == 0
    assert names(user) == ["main"]


def test_purge_goes_on_after_a_failure_and_reports_it(user):
    install(user, "twin", "twin", "last")
    content = user.installations_file.read_text()
    user.installations_file.write_text(content.replace(str(checkout(user, 0)), "~"))
    errors = user.qob("purge").check(1).stderr
    assert "Failed to remove version twin: Refusing to remove" in errors and "Some versions failed" in errors
    assert [entry["id"] for entry in user.installations()] == ["id0"]


def fill(folder, files):
    folder.mkdir(parents=True)
    for number in range(files):
        (folder / f"{number}.o").write_bytes(b"")


def left_in(parent, name):
    """The files left in the folders called `name` in the folders of `parent`, whatever these are called now."""
    left = 0
    for folder in parent.iterdir():
        with contextlib.suppress(OSError):
            left += len(os.listdir(folder / name))
    return left


def hidden_in(folder):
    return [path.name for path in folder.iterdir() if path.name.startswith(".qob-")]


# The call that begins each moment: the move of the checkout aside, the deletion of a file of its, that of a file of
# what an earlier removal left.
HELD_CALLS = {
    "marked": ("HELD_RENAMING", "qev-orvik"),
    "deleting": ("HELD_REMOVAL", "held-in-checkout.o"),
    "sweeping": ("HELD_REMOVAL", "held-in-leftovers.o"),
}


def removal_at(user, command, moment, parent, files):
    """A removal that has reached the moment, and stays there on Linux. Under Wine it is caught in passing."""
    if user.is_windows:
        reached = {
            "marked": lambda: "broken" in user.installations_file.read_text(),
            "deleting": lambda: 0 < left_in(parent, "build") < files,
            "sweeping": lambda: left_in(parent, "build") == 0 and 0 < left_in(parent, "old") < files,
        }[moment]
        removal = user.start(user.executable, *command)
        wait_until(lambda: not removal.is_running() or reached())
        assert removal.is_running(), "the removal ended before the moment"
        return removal
    (parent / "qev-orvik" / "build" / "held-in-checkout.o").write_bytes(b"")
    (parent / ".qob-0123456789" / "old" / "held-in-leftovers.o").write_bytes(b"")
    held = user.work / "held"
    call, name = HELD_CALLS[moment]
    library = places.built(user.build / "tests" / "libheld_calls_probe.so")
    removal = user.start(
        user.executable, *command, environment={"LD_PRELOAD": str(library), call: name, "HELD_MARK": str(held)}
    )
    wait_until(lambda: held.exists())
    return removal


@pytest.mark.parametrize("command", [("remove", "main"), ("purge",)])
@pytest.mark.parametrize("moment", ["marked", "deleting", "sweeping"])
def test_a_killed_removal_lists_nothing_as_whole_and_the_same_removal_then_finishes(any_user, command, moment):
    user = any_user
    install(user, "main", "spare")
    content = json.loads(user.installations_file.read_bytes())
    parent, spare = checkout(user, 0).parent, checkout(user, 0).with_name("spare")
    checkout(user, 1).rename(spare)
    content["orvikInstalled"][1]["path"] = user.host_path(spare)
    user.installations_file.write_text(json.dumps(content))
    files = 3000 if user.is_windows else 300
    fill(checkout(user, 0) / "build", files)
    # What a removal of another version left when it was killed, and which this one sweeps up after its own.
    fill(parent / ".qob-0123456789" / "old", files)
    removal = removal_at(user, command, moment, parent, files)
    removal.kill()

    assert (
        user.qob("list")
        .check()
        .stdout.endswith(
            "Installed versions:\n"
            f"- main (selected) [broken] [{user.host_path(checkout(user, 0))}]\n"
            f"- spare [ok] [{user.host_path(spare)}]\n"
        )
    )
    user.qob(*command).check()
    if command == ("purge",):
        assert not parent.exists() and user.installations() == []
    else:
        assert os.listdir(parent) == ["spare"] and names(user) == ["spare"]
    assert not hidden_in(user.tools)


def test_a_write_takes_away_the_drafts_that_killed_runs_left_but_not_one_that_a_live_run_writes(user, sandbox):
    sandbox.keep_tools("compiler")
    install(user, "recorded")
    held = user.work / "held"
    holding = {
        "LD_PRELOAD": str(places.built(user.build / "tests" / "libheld_calls_probe.so")),
        "HELD_RENAMING_TO": "activate_orvik_v5.4.1.sh",
        "HELD_MARK": str(held),
    }
    installing = user.start(user.executable, "install", "-n", "true", "-i", "v5.4.1", environment=holding)
    wait_until(lambda: held.exists() and held.read_text() != "")
    [drafting] = hidden_in(user.tools)
    # As a run killed while it wrote the installations file leaves it, and one killed as it made a folder there.
    (user.tools / ".qob-0123456789").write_text('{"orvikInstalled": [')
    (user.tools / ".qob-abcdef0123.new/inside").mkdir(parents=True)

    user.qob("select", "recorded").check()
    assert hidden_in(user.tools) == [drafting]

    held.write_text("")
    installing.finish().check()
    assert hidden_in(user.tools) == []
    assert "export" in (user.tools / "activate_orvik_v5.4.1.sh").read_text()


@contextlib.contextmanager
def undeletable(path, tree):
    """Makes `path` stop root too, where the file system can, and frees it wherever in `tree` it is then. A folder
    then keeps its entries and their names."""
    if not path.exists():
        path.write_text("")
    if subprocess.run(["chattr", "+i", path], capture_output=True).returncode != 0:
        pytest.skip("this file system cannot make a file immutable")
    try:
        yield
    finally:
        subprocess.run(["chattr", "-R", "-i", tree], check=True)


@pytest.mark.parametrize("command", [("remove", "main"), ("purge",)])
@pytest.mark.parametrize(
    "frozen, status",
    [(lambda main: main / "build/open.o", "[broken]"), (lambda main: main.parent, "[ok]")],
    ids=["a file inside, once the rest may be gone", "the folder around, before anything went"],
)
def test_a_failed_deletion_puts_back_what_is_left_and_keeps_the_status_only_when_the_checkout_is_whole(
    any_user, command, frozen, status
):
    user = any_user
    install(user, "main", "spare")
    (checkout(user, 0) / "README").write_text("read me")
    (checkout(user, 0) / "build").mkdir()
    stuck = frozen(checkout(user, 0))
    [main] = [line for line in user.qob("list").check().stdout.splitlines() if line.startswith("- main")]

    with undeletable(stuck, user.base):
        errors = user.qob(*command).check(1).stderr
        [cause] = re.findall(r"Failed to remove installation folder: (.+)", errors)
        assert cause.strip()
        assert main.replace("[ok]", status) in user.qob("list").check().stdout.splitlines()
        assert stuck.exists() and (user.tools / "activate_orvik_0.sh").exists()
        assert os.listdir(checkout(user, 0).parent) == ["qev-orvik"]
        assert status == "[broken]" or (checkout(user, 0) / "README").exists()
    user.qob(*command).check()
    assert not checkout(user, 0).parent.exists() and "main" not in names(user)


def test_tools_and_features_are_listed_with_their_state(user):
    def version(name, status, platform="any"):
        return {"name": name, "status": status, platform: {"sha256": "", "size": 1, "url": ""}}

    install(user, "main")
    (user.tools / "gdb/1.0").mkdir(parents=True)
    versions = [version("2.0", "recommended"), version("1.0", "supported"), version("0.9", "supported", "macos")]
    tool = {"name": "gdb", "description": "Debugger", "install": "on_request", "versions": versions}
    tool |= {"export_paths": [], "export_vars": {}, "info_url": "", "version_cmd": [], "version_regex": ""}
    features = [
        {"name": "core", "optional": False, "requirement_path": "a"},
        {"name": "docs", "description": "Manuals", "optional": True, "requirement_path": "b"},
    ]
    (checkout(user, 0) / "tools/tools.json").write_text(json.dumps({"version": 2, "tools": [tool]}))
    (checkout(user, 0) / "tools/requirements.json").write_text(json.dumps({"version": 1, "features": features}))

    tools = user.qob("list-tools", "main", "--outdated").check().stdout
    assert tools.endswith(
        f"Tools for ORVIK: main ({checkout(user, 0)})\n\n"
        "gdb: Debugger (optional)\n"
        "  - 2.0 (recommended) [not installed]\n"
        "  - 1.0 (supported) [installed: 1.0]\n\n"
        "Outdated tools:\n"
        "gdb: version 1.0 is outdated by 2.0\n"
    )
    listed = user.qob("list-features", "main").check().stdout
    assert listed.endswith("\n\ncore [installed]\ndocs: Manuals (optional) [not installed]\n")


def test_run_uses_the_named_or_the_selected_environment(user):
    install(user, "first", "second")
    assert "in id0" in user.qob("run", "echo in $ACTIVE").check().stdout
    assert "in id1" in user.qob("run", "echo in $ACTIVE", "second").check().stdout
    assert "Command failed to execute" in user.qob("run", "exit 5").check(1).stderr
    user.qob("remove", "first").check()
    assert "no version is selected" in user.qob("run", "true").check(1).stderr


def test_started_programs_inherit_the_refusal_of_telemetry_but_no_session(user):
    install(user, "main")
    session = {f"QOB_TELEMETRY_{name}": "x" for name in ("SESSION", "INTERFACE", "MODE")}
    variables = user.qob("run", "env", "--do-not-track", "true", environment=session).check().stdout
    assert "QOB_DO_NOT_TRACK=true" in variables and "QOB_TELEMETRY_" not in variables


def test_the_shell_is_activated_and_survives_ctrl_c(user):
    install(user, "main")
    terminal = user.terminal(user.executable, "shell")
    terminal.send("sh -c 'echo in $ACTIVE; exec sleep 1000'", Key.ENTER)
    terminal.wait_for("in id0")
    terminal.send(Key.CTRL_C, "exit 2", Key.ENTER)
    assert terminal.finish() == 1
    assert "Interactive shell exited with an error" in terminal.transcript()


def test_a_new_name_that_a_shell_could_read_is_refused(user):
    install(user, "old")
    assert (
        'Error executing CLI: Invalid version name: a$(b): "$" (U+0024) is not allowed: a shell, a script or Windows '
        "would read it as syntax\n" in user.qob("rename", "old", "a$(b)").check(1).stderr
    )
    assert names(user) == ["old"]


# Names that users of many languages give, with the punctuation that no script of either host reads as syntax.
ACCEPTED_NAMES = [
    "v5.4.1 (old)",
    "stable,2",
    "feature/issue#12",
    "user@fix",
    "Tiếng Việt",
    "佐々木",
    "版本（一）",
    "《稳定》",
    # Joiners where real text has them: Persian, Hindi, Sinhala, and emoji that a keyboard joins by itself.
    "نسخه\u200cها",
    "क्\u200cष",
    "ශ්\u200dරී",
    "👩\u200d💻dev",
    "👩🏽\u200d🚀",
    # Its marks stand apart, and one of them would become "`" in a code page; with its letter it is one character.
    "Tie\u0302\u0301ng Vie\u0323\u0302t Cafe\u0300",
]
JOINER = "it is invisible and changes nothing but how the letters or emoji beside it join"
REFUSED_NAMES = [
    ("a;b", '";" (U+003B) is not allowed: a shell, a script or Windows would read it as syntax'),
    ("「稳定」", '"「" (U+300C) is not allowed: a script or whoever reads one could take it for a quote or for syntax'),
    ("a\uff04b", '"＄" (U+FF04) is not allowed: a Windows code page turns it into "$"'),
    ("a\u200db", f'"\u200d" (U+200D) is not allowed: {JOINER}'),
    ("\u200cنسخه", f'"\u200c" (U+200C) is not allowed: {JOINER}'),
    ("ن\u200c\u200cه", f'"\u200c" (U+200C) is not allowed: {JOINER}'),
    ("ن \u200cه", f'"\u200c" (U+200C) is not allowed: {JOINER}'),
    ("👩\u200d", f'"\u200d" (U+200D) is not allowed: {JOINER}'),
    ("v\u202e1", '"\\u202e" (U+202E) is not allowed: it is invisible and turns the direction of the text that follows'),
    ("a\u3000b", '"\u3000" (U+3000) is not allowed: it is a space other than the plain one'),
    ("a\u2758b", '"\u2758" (U+2758) is not allowed: a Windows code page turns it into "|"'),
    ("a" * 201, "201 bytes are too long for the names of its folders and scripts, which take at most 200"),
]
WINDOWS_NAMES = [
    ("CON", '"CON" is the name of a device on Windows'),
    ("release/com1.txt", '"com1.txt" is the name of a device on Windows'),
    ("v5.", 'Windows drops the "." or " " at the end of "v5."'),
    ("V5.4.1", "Windows would not tell it from that of the installed v5.4.1, which differs only in case"),
    # What a program that takes the name in an ANSI code page reads after best fit.
    ("v1．", 'Windows drops the "." or " " at the end of "v1."; a program in code page 874 reads the name as "v1."'),
    ("ＣＯＮ", '"CON" is the name of a device on Windows; a program in code page 874 reads the name as "CON"'),
    ("－－help", 'a command would take a name that begins with "-" for an option; a program in code page 874 reads'),
    ("ｖ５.4.1", "a program in code page 874 would not tell it from that of the installed v5.4.1: it reads both as"),
]


def printable(name):
    """As an error shows the name: with the marks that turn the direction of text escaped."""
    return name.replace("\u202e", "\\u202e")


def test_a_rename_takes_every_script_and_refuses_what_a_script_or_the_host_would_read_otherwise(any_user):
    install(any_user, "old", "v5.4.1")
    for name in ACCEPTED_NAMES:
        any_user.qob("rename", "id0", name).check()
        assert names(any_user)[0] == unicodedata.normalize("NFC", name)
    # Found by the form that a keyboard may type too.
    any_user.qob("select", ACCEPTED_NAMES[-1]).check()
    refused = REFUSED_NAMES + (WINDOWS_NAMES if any_user.is_windows else [])
    for name, reason in refused:
        stderr = any_user.qob("rename", "id0", name).check(1).stderr
        assert f"Error executing CLI: Invalid version name: {printable(name)}: {reason}" in stderr
    if not any_user.is_windows:
        for name, _ in WINDOWS_NAMES:
            any_user.qob("rename", "id0", name).check()
    assert names(any_user)[1] == "v5.4.1"
    chinese = any_user.qob("-l", "cn", "rename", "id0", "a\u200db").check(1).stderr
    assert '不允许使用 "\u200d" (U+200D)：它不可见，只改变两侧字母或表情符号的连接方式' in chinese


@pytest.mark.parametrize("purge", [False, True], ids=["remove", "purge"])
def test_an_entry_that_the_host_could_never_hold_goes_without_an_error(any_user, purge):
    impossible = ["a" * 300, "b" * 1_000_000] + (["CON"] if any_user.is_windows else [])
    install(any_user, "kept", *impossible)
    content = json.loads(any_user.installations_file.read_text())
    for entry, name in zip(content["orvikInstalled"][1:], impossible):
        entry["path"] = any_user.host_path(any_user.base / name / "qev-orvik")
        entry["activationScript"] = any_user.host_path(any_user.tools / f"activate_orvik_{name}.sh")
    any_user.installations_file.write_text(json.dumps(content))

    numbers = range(1, len(impossible) + 1)
    runs = [any_user.qob("purge")] if purge else [any_user.qob("remove", f"id{number}") for number in numbers]

    for run in runs:
        assert "which cannot exist on this system" in run.check().stderr
    assert names(any_user) == ([] if purge else ["kept"])
    assert checkout(any_user, 0).exists() != purge
