"""The repair of an installation from the desktop."""

import base64
import ctypes
import hashlib
import json
import os
import shutil
import struct
import subprocess
from pathlib import Path

import pytest

from harness import Desktop
from sandbox import Password, Stall, Status, WrongBytes
from sandbox.distribution import TOOLS_MIRROR_PREFIX


def record(user, *entries):
    """Entries without stored settings, as a first run leaves them."""
    common = {"orvikToolsPath": str(user.tools)}
    entries = [{**common, "path": str(user.base / entry["name"] / "qev-orvik"), **entry} for entry in entries]
    user.tools.mkdir(parents=True, exist_ok=True)
    user.installations_file.write_text(json.dumps({"gitPath": "git", "orvikInstalled": entries, "orvikSelectedId": ""}))


def assert_works(user, name, *modules):
    imports = "".join(f"python -c 'import {module}' && " for module in modules)
    run = user.qob("run", f"{imports}orvik.py --version && orvik.py build", name).check()
    assert run.stdout.endswith("QEV-ORVIK v5.3.2 (orvik-core 1.4.0)\nBuilt with qev-gcc 14.2.0\n")


def test_a_repair_adds_the_extras_and_after_a_rename_still_knows_version_and_choices(desktop, sandbox):
    user = desktop.user
    user.qob("install", "-i", "v5.3.2", "--orvik-features", "docs", "--tool-install-folder-name", "kit").check()
    [entry] = user.installations()
    tools = Path(entry["orvikToolsPath"])
    shutil.rmtree(tools / "compiler")

    desktop.invoke("fix_installation", id=entry["id"], extraTools=["profiler"], extraFeatures=["ide", "ide"])

    assert desktop.stages == ["checking", "prerequisites", "download", "tools", "python", "configure", "complete"]
    assert f"Using existing ORVIK directory: {entry['path']}" in desktop.log("info")
    assert [each["message"] for each in desktop.progress].count("All development tools downloaded") == 1
    assert (tools / "compiler").is_dir() and (tools / "profiler").is_dir()

    desktop.invoke("rename_installation", id=entry["id"], newName="mine")
    shutil.rmtree(entry["path"])
    shutil.rmtree(tools / "profiler")
    assert desktop.log("error") == []
    desktop.forget_events()

    desktop.invoke("fix_installation", id=entry["id"])

    assert desktop.log("error") == []
    assert {each["version"] for each in desktop.progress[1:]} == {"mine"}
    [fixed] = user.installations()
    assert (fixed["name"], fixed["status"]) == ("mine", "finished")
    assert all(fixed[key] == entry[key] for key in ("id", "path", "orvikToolsPath"))
    scripts = Path(fixed["activationScript"]).parent
    assert {file.name for file in scripts.glob("*.sh")} == {"activate_orvik_mine.sh", "deactivate_orvik_mine.sh"}
    assert (tools / "profiler").is_dir() and not (tools / "legacy-flasher").exists()
    assert_works(user, "mine", "orvik_docs", "orvik_ide")


def test_a_repair_in_the_window_takes_the_mirrors_login_from_the_netrc_file(desktop, sandbox):
    user, mirror = desktop.user, sandbox.mirror.replace("://", "://me:s3cret@")
    sandbox.inject("", Password("me", "s3cret"), host="mirror")
    mirrors = ["--orvik-mirror", mirror, "-m", mirror + TOOLS_MIRROR_PREFIX, "--pypi-mirror", mirror + "/pypi/simple"]
    user.qob("install", "-i", "v5.3.2", *mirrors).check()
    [entry] = user.installations()
    assert b"s3cret" not in base64.b64decode(entry["installationConfig"]), "the repair could take the stored login"
    shutil.rmtree(user.tools / "compiler")
    shutil.rmtree(user.tools / "python")
    shutil.rmtree(user.dist)
    (user.home / ".netrc").write_text("machine 127.0.0.1 login me password s3cret\n")
    sandbox.forget_requests()

    desktop.invoke("fix_installation", id=entry["id"])

    assert desktop.log("error") == []
    asked = [request.path for request in sandbox.requests(host="mirror") if "Authorization" in request.headers]
    assert any(TOOLS_MIRROR_PREFIX in path for path in asked) and any("/pypi/" in path for path in asked)
    assert_works(user, "v5.3.2")


def test_a_checkout_under_another_name_is_repaired_from_its_own_catalogue_and_saved_beside_the_file(desktop):
    user = desktop.user
    user.qob("install", "-i", "v5.3.2").check()
    checkout = Path(user.installations()[0]["path"]).rename(user.home / "work-tree")
    record(user)
    user.qob("install", "-i", "v5.3.2", "-p", checkout).check()
    [entry] = user.installations()
    assert entry["path"] == str(checkout)
    tools = Path(entry["orvikToolsPath"])
    shutil.rmtree(tools / "compiler")
    # Where the usual folder name would put the catalogue: this checkout's repair must not read it.
    (checkout.parent / "qev-orvik/tools").mkdir(parents=True)
    (checkout.parent / "qev-orvik/tools/tools.json").write_text("{")

    desktop.invoke("fix_installation", id=entry["id"])

    assert desktop.log("error") == []
    assert (tools / "compiler").is_dir()
    assert [(fixed["path"], fixed["status"]) for fixed in user.installations()] == [(str(checkout), "finished")]
    assert_works(user, entry["name"])
    file, saving = user.installations_file, ("Config path", "IDE JSON path to save", "Parent directory")
    desktop.wait_for_record("Parent directory ensured successfully")
    records = [line.partition(" - ")[2] for line in desktop.records().splitlines()]
    assert [record for record in records if record.partition(" - ")[2].startswith(saving)] == [
        f"DEBUG - Config path for IDE JSON: {file}",
        "DEBUG - Config path exists: true",
        "DEBUG - Config path is file: true",
        "DEBUG - Config path is dir: false",
        f"INFO - IDE JSON path to save: {file.parent}",
        f"INFO - Parent directory: {file.parent.parent}",
        "INFO - Parent directory exists: true",
        "INFO - Parent directory ensured successfully",
    ]


def test_an_unfinished_entry_is_offered_and_completed_without_deleting_what_its_folder_holds(desktop, outcomes):
    user = desktop.user
    assert desktop.invoke("check_incomplete_installations") == []
    record(user, {"id": "a", "name": "v5.4.1"}, {"id": "b", "name": "v5.3.2", "status": "in_progress"})
    folder = user.base / "v5.3.2/qev-orvik"
    folder.mkdir(parents=True)
    (folder / "notes.txt").write_text("mine")
    assert desktop.invoke("check_incomplete_installations") == [
        {"id": "b", "name": "v5.3.2", "path": str(folder), "status": "in_progress", "atWork": False}
    ]

    desktop.invoke("fix_installation", id="b")

    assert desktop.invoke("check_incomplete_installations") == []
    assert user.installations()[1]["path"] == str(folder / "v5.3.2/qev-orvik")
    assert (folder / "notes.txt").read_text() == "mine"
    assert_works(user, "b")
    assert outcomes() == ["fix"]


def held_in_the_middle(user, sandbox, fault, *arguments):
    """A run of the command line that installs and stays at its first request for `fault`."""
    sandbox.forget_requests()
    sandbox.inject(fault, Stall(in_body=True), times=1)
    run = user.start(user.executable, "install", *arguments)
    sandbox.wait_for_request(fault)
    return run


def test_an_unfinished_entry_that_a_live_run_holds_is_told_apart_from_one_that_a_killed_run_left(desktop, sandbox):
    user = desktop.user
    sandbox.keep_tools("compiler")
    held_in_the_middle(user, sandbox, "/compiler-", "-i", "v5.3.2").kill()
    sandbox.clear_faults()
    other = held_in_the_middle(user, sandbox, "/compiler-", "-i", "v5.4.1")

    listed = desktop.invoke("check_incomplete_installations")

    sandbox.clear_faults()
    other.finish().check()
    assert [(entry["name"], entry["status"], entry["atWork"]) for entry in listed] == [
        ("v5.3.2", "in_progress", False),
        ("v5.4.1", "in_progress", True),
    ]


IN_OPEN, IN_CREATE = 0x20, 0x100


def names_made_in(folder, action, also=0):
    """The names of what was made in `folder` while `action` ran, however briefly, and of what was opened there too where
    `also` is IN_OPEN."""
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    watch = libc.inotify_init1(os.O_NONBLOCK)
    assert watch >= 0 and libc.inotify_add_watch(watch, str(folder).encode(), IN_CREATE | also) >= 0
    try:
        action()
        events = os.read(watch, 65536)
    except BlockingIOError:
        events = b""
    finally:
        os.close(watch)
    names = []
    while events:
        length = struct.unpack_from("iIII", events)[3]
        names.append(events[16 : 16 + length].rstrip(b"\0").decode())
        events = events[16 + length :]
    return names


@pytest.mark.skipif(os.geteuid() != 0, reason="needs root, with another user's home")
def test_the_list_of_unfinished_installations_makes_or_opens_no_lock_file_in_another_users_home(nobody, sandbox):
    sandbox.keep_tools("compiler")
    nobody.qob("install", "-n", "true", "-i", "v5.4.1").check()
    content = json.loads(nobody.installations_file.read_text())
    [entry] = content["orvikInstalled"]
    entry["status"] = "in_progress"
    nobody.installations_file.write_text(json.dumps(content))
    # The installation's lock file, as a run of the user's that was killed there leaves it.
    place = hashlib.sha256(str(Path(entry["path"]).resolve()).encode()).hexdigest()[:32]
    subprocess.run([*nobody.launcher, "touch", nobody.tools / f".installation-{place}.installation.lock"], check=True)

    with Desktop(nobody, launcher=(), directory=nobody.home) as desktop:
        touched = names_made_in(nobody.tools, lambda: desktop.invoke("check_incomplete_installations"), also=IN_OPEN)

    assert [name for name in touched if name.endswith(".lock")] == []


# Windows asks otherwise whether to install what is missing.
PREREQUISITES = {False: (), True: ("-a", "true")}


def test_a_repair_shows_in_the_windows_language_that_it_waits_for_the_environment_of_another_run(
    any_user, sandbox, request
):
    user = any_user
    if user.is_windows:
        request.getfixturevalue("stand_ins").put_on_path("git", "python")
    user.qob("install", *PREREQUISITES[user.is_windows], "-i", "v5.4.1").check()
    [entry] = user.installations()
    shutil.rmtree(user.local_path(entry["path"]))
    # Held where it works on the environment that both installations of v5.4.1 share: at the constraints, which a
    # recent download would let it skip.
    for constraints in user.tools.glob("qevorvik.constraints.*"):
        constraints.unlink()
    elsewhere = (*PREREQUISITES[user.is_windows], "-i", "v5.4.1", "-p", user.home / "elsewhere")
    other = held_in_the_middle(user, sandbox, "/qevorvik.constraints.", *elsewhere)

    with Desktop(user) as desktop:
        desktop.invoke("set_locale", locale="cn")
        repair = desktop.begin("fix_installation", id=entry["id"])
        venv = user.host_path(user.tools / "python/v5.4.1/venv")
        waiting = desktop.wait_for_event("installation-progress", message=f"正在等待另一个 qob 运行，它正在处理位于 {venv} 的 Python 环境")
        sandbox.clear_faults()
        repair.result()
        progress = desktop.progress

    # Under Wine, Wine's desktop process holds the other run's output open until the window's process has ended.
    other.finish().check()
    assert (waiting["stage"], waiting["percentage"], waiting["version"]) == ("python", 90, "v5.4.1")
    # Once it has the environment, the bar says again what it does.
    shown = progress.index(waiting)
    assert progress[shown + 1] == progress[shown - 1]
    assert [entry["status"] for entry in user.installations()] == ["finished", "finished"]


def test_the_window_shows_the_control_characters_of_a_name_from_the_file_escaped(desktop, sandbox):
    record(desktop.user, {"id": "a", "name": "v5.3.2\x1b]0;x\x07\nforged"})
    sandbox.inject("git-upload-pack", Status(404))

    desktop.error_of("fix_installation", id="a")

    assert any(line.startswith("Found installation v5.3.2\\x1b]0;x\\x07\\nforged at: ") for line in desktop.log("info"))
    assert not any("\x1b" in line or "\n" in line for line in desktop.log())


def block_the_script(user, sandbox):
    (user.tools / "activate_orvik_v5.3.2.sh").mkdir()


def fault(path_part, what):
    return lambda user, sandbox: sandbox.inject(path_part, what)


@pytest.mark.parametrize(
    "spoil, reason, outcome",
    [
        (fault("git-upload-pack", Status(404)), "Both libgit2 and system git failed", "network environment download"),
        (
            fault("/releases/download/", WrongBytes()),
            "Failed to setup tools: Downloaded file is corrupted",
            "unknown unknown tools",
        ),
        (fault("/pypi/", Status(404)), "Failed to install Python environment: ", "python environment python"),
        (block_the_script, "Failed to create activation script: ", "unknown unknown tools"),
    ],
    ids=["fetch", "tool", "python", "script"],
)
def test_a_failed_reinstall_leaves_the_entry_broken(desktop, sandbox, outcomes, spoil, reason, outcome):
    record(desktop.user, {"id": "a", "name": "v5.3.2"})
    spoil(desktop.user, sandbox)

    assert desktop.error_of("fix_installation", id="a").startswith(f"Failed to repair installation: {reason}")

    assert desktop.progress[-1]["message"] == "QEV-ORVIK v5.3.2 repair failed"
    assert [entry["status"] for entry in desktop.user.installations()] == ["broken"]
    assert not desktop.invoke("is_installing")
    assert outcomes() == [f"fix {outcome}"]


def test_only_an_id_names_what_to_repair(desktop):
    record(desktop.user, {"id": "a", "name": "v5.3.2"})
    before = desktop.user.installations_file.read_bytes()
    assert desktop.error_of("fix_installation", id="v5.3.2") == "Installation with ID v5.3.2 not found"
    assert desktop.stages == ["checking", "error"]
    assert desktop.user.installations_file.read_bytes() == before


def test_a_name_that_the_repair_could_not_use_leaves_the_entry_as_it_was(desktop):
    record(desktop.user, {"id": "a", "name": "v5$x"})
    before = desktop.user.installations_file.read_bytes()
    assert desktop.error_of("fix_installation", id="a") == (
        'Failed to repair installation: Invalid version name: v5$x: "$" (U+0024) is not allowed: a shell, a script or Windows would read it as syntax. '
        "Rename it with `qob rename a <new name>` first"
    )
    assert desktop.user.installations_file.read_bytes() == before
