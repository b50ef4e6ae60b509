"""qob.exe from start to end, with stand-ins for the programs that Wine lacks."""

import json
import shutil

SCRIPTS = {
    "Microsoft.v5.4.1.PowerShell_profile.ps1",
    "Microsoft.v5.4.1.PowerShell_deactivate.ps1",
    "Microsoft.v5.4.1_profile.bat",
    "Microsoft.v5.4.1_deactivate.bat",
}
VENV = r"C:\Vantrel\tools\python\v5.4.1\venv"


def scripts_of(user):
    return {file.name for file in user.tools.glob("Microsoft.*")}


def test_a_bare_machine_gets_everything_and_removal_takes_the_version_away(windows_user, stand_ins, sandbox):
    user = windows_user
    terminal, shortcut = user.add_windows_terminal(), user.home / "Desktop/ORVIK_v5.4.1_Powershell.lnk"
    checkout = user.base / "v5.4.1/qev-orvik"

    run = user.qob("install", "-a", "true", "--create-bat-activation-script", "true").check()

    assert run.stdout.endswith("activated QEV-ORVIK environment to your desktop\n")
    added = stand_ins.added_to_path()
    assert added == [rf"C:\Vantrel\tools\{folder}" for folder in (r"git\cmd", r"git\bin", "python")]
    assert list(user.tools.glob("*.tar.*")) == []
    assert (checkout / "components/qevtool_py/qevtool/vendor/tinycrc/REVISION").read_text() == "pinned\n"
    assert (user.tools / "compiler/14.2.0/bin/qev-gcc.exe").exists() and (user.tools / "usb-bridge").exists()
    [pip] = [call for call in stand_ins.calls("python") if "install" in call.arguments]
    assert str(pip.program) == rf"{VENV}\Scripts\python"
    assert scripts_of(user) == SCRIPTS and shortcut.exists()
    assert len(stand_ins.scripts("kepplet ")) == 2
    assert [each["name"] for each in json.loads(terminal.read_text())["profiles"]["list"]] == ["QEV-ORVIK v5.4.1"]
    [entry] = user.installations()
    assert entry.pop("installationConfig") and entry.pop("id")
    assert entry == {
        "activationScript": r"C:\Vantrel\tools\Microsoft.v5.4.1.PowerShell_profile.ps1",
        "orvikToolsPath": r"C:\Vantrel\tools",
        "name": "v5.4.1",
        "path": r"C:\qev\v5.4.1\qev-orvik",
        "python": rf"{VENV}\Scripts\python.exe",
        "status": "finished",
    }
    assert json.loads(user.installations_file.read_text())["gitPath"] != ""
    assert list(user.temporary.iterdir()) == []

    sandbox.forget_requests()
    user.environment["WINEPATH"] = ";".join(added)
    user.qob("fix", "-p", checkout).check()
    assert sandbox.requests("/releases/download/") == []

    user.qob("remove", "v5.4.1").check()

    assert not checkout.parent.exists() and not shortcut.exists()
    assert scripts_of(user) == set() and user.installations() == []
    assert (user.tools / "compiler").exists() and "QEV-ORVIK v5.4.1" in terminal.read_text()


def test_checks_that_fail_leave_the_place_as_found_and_a_second_run_there_finishes(windows_user, stand_ins, sandbox):
    user = windows_user
    stand_ins.put_on_path("git", "python")
    stand_ins.fail("ctypes")
    before = files_under(user)

    user.qob("install", "-a", "true").check(1)

    assert sandbox.requests("/vantrel/qev-orvik.git/git-upload-pack")  # The fetch went ahead beside the checks.
    # The Python that the checks installed in place of the failing one stays, as what they install always does.
    left = {path for path in files_under(user) - before if user.tools / "python" not in path.parents}
    assert left == {user.tools / "python", user.installations_file}
    del user.environment["STAND_IN_FAILS"]
    user.qob("install", "-a", "true").check()
    assert [entry["status"] for entry in user.installations()] == ["finished"]


def files_under(user):
    """Where a run puts what it fetches: the checkout's, the tools' and the download folders."""
    return {path for folder in (user.base, user.tools, user.dist) for path in folder.rglob("*")}


def test_one_folder_in_two_spellings_is_one_installation_with_one_entry(windows_user, stand_ins, sandbox):
    user = windows_user
    stand_ins.put_on_path("git", "python")
    user.qob("install", "-a", "true", "-p", r"C:\qev\Twin").check()
    user.qob("install", "-a", "true", "-p", "C:\\qev\\twin\\").check()
    [entry] = user.installations()
    assert entry["path"] == r"C:\qev\twin\v5.4.1\qev-orvik" and entry["status"] == "finished"
    assert json.loads(user.installations_file.read_text())["orvikSelectedId"] == entry["id"]

    # An entry whose checkout is gone is found by another spelling too, and fixed under its own.
    checkout = user.base / "Twin/v5.4.1/qev-orvik"
    shutil.rmtree(checkout)
    user.qob("fix", "-p", "c:/QEV/TWIN/v5.4.1/qev-orvik/").check()
    [fixed] = user.installations()
    assert (fixed["id"], fixed["path"], fixed["status"]) == (entry["id"], entry["path"], "finished")
    assert (checkout / "tools/tools.json").is_file()
