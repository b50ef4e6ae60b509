"""Commands on an installation while another run installs it. The installation is that run's until the run ends: the
command line waits for it and says so once, the window refuses at once, and what either reports is what the
installations file then holds."""

import json
import signal

import pytest

from harness import Desktop, places, wait_until
from harness.holds import Pause
from sandbox import Stall, archive_of

WAITING = "waiting for another run of qob, which is installing, repairing, renaming or removing the installation at"
REFUSED = "another run of qob is installing, repairing, renaming or removing the installation at"
INSTALL = ("install", "-i", "v5.4.1")


def start_installation(user, *arguments, program=None, environment=None):
    on_windows = ("-a", "true") if user.is_windows else ()
    return user.start(program or user.executable, *INSTALL, *on_windows, *arguments, environment=environment or {})


class Moment:
    """An installation of v5.4.1, held at one moment of its work until `release`."""

    def __init__(self, user, sandbox, name, *arguments):
        self._release = sandbox.clear_faults
        if name == "download":
            sandbox.keep_tools("compiler", "debugger")
            sandbox.inject("/compiler-", Stall(in_body=True), times=1)
            self.run = start_installation(user, *arguments)
            sandbox.wait_for_request("/compiler-")
            return
        # Its last moments, each held in a program that it starts.
        hold = Pause(user)
        self._release = hold.release
        if name == "select":
            self.run = start_installation(user, program=hold.in_qob(user.executable))
        else:
            self.run = start_installation(user, environment=hold.in_python("kepplet.log", "cooking stock"))
        wait_until(lambda: hold.reached() or not self.run.is_running())
        assert self.run.is_running(), f"the installation ended before the moment:\n{self.run.output()}"

    def release(self):
        self._release()


def checkout(user):
    return user.base / "v5.4.1" / "qev-orvik"


def scripts(user):
    return sorted(path.name for path in user.tools.glob("*v5.4.1*"))


def removed(user, command):
    assert user.installations() == [] and not checkout(user).exists() and scripts(user) == []


def renamed_then_repaired(user, command):
    [entry] = user.installations()
    assert (entry["name"], entry["status"]) == ("early", "finished")
    # With the settings that the installation stored under the name that it began with.
    user.qob("fix", "-p", user.host_path(checkout(user))).check()
    [entry] = user.installations()
    assert (entry["name"], entry["status"]) == ("early", "finished")


def repaired(user, command):
    [entry] = user.installations()
    assert (entry["name"], entry["status"]) == ("v5.4.1", "finished")
    assert "Successfully fixed ORVIK installation" in command.output


COMMANDS = {
    "remove": (lambda user: ("remove", "v5.4.1"), removed),
    "purge": (lambda user: ("purge",), removed),
    "rename": (lambda user: ("rename", "v5.4.1", "early"), renamed_then_repaired),
    "fix": (lambda user: ("fix", "-p", user.host_path(checkout(user))), repaired),
}


def wait_for_the_installation_then_check(user, sandbox, command, moment):
    arguments, outcome = COMMANDS[command]
    installation = Moment(user, sandbox, moment)
    waiting = user.start(user.executable, *arguments(user))
    waiting.wait_for(WAITING)
    [entry] = user.installations()
    assert entry["status"] == "in_progress" and waiting.is_running()

    installation.release()
    assert "Successfully installed ORVIK" in installation.run.finish().check().output
    done = waiting.finish().check()
    assert done.output.count(WAITING) == 1
    outcome(user, done)


@pytest.mark.parametrize("command", COMMANDS)
def test_a_command_on_an_installation_that_another_run_installs_waits_for_it_and_then_does_its_work(
    someone, sandbox, command
):
    wait_for_the_installation_then_check(someone, sandbox, command, "download")


@pytest.mark.parametrize("command, moment", [("remove", "select"), ("purge", "last script")])
def test_a_removal_waits_through_the_last_moments_of_an_installation(user, sandbox, command, moment):
    wait_for_the_installation_then_check(user, sandbox, command, moment)


def test_ctrl_c_ends_the_wait_at_once_and_leaves_the_installation_to_its_run(user, sandbox):
    installation = Moment(user, sandbox, "download")
    waiting = user.start(user.executable, "remove", "v5.4.1")
    waiting.wait_for(WAITING)

    waiting.interrupt()
    assert waiting.finish().code == -signal.SIGINT
    assert installation.run.is_running()
    installation.release()
    installation.run.finish().check()
    [entry] = user.installations()
    assert entry["status"] == "finished" and checkout(user).exists() and scripts(user) != []


def test_a_second_installation_into_the_same_place_is_refused_and_leaves_no_entry(someone, sandbox):
    user = someone
    installation = Moment(user, sandbox, "download")
    [entry] = user.installations()
    refused = start_installation(user).finish().check(1)
    assert f"{REFUSED} {user.host_path(checkout(user))}; run again once it has ended" in refused.stderr
    # Not even in place of the other's, which a pending entry of the same place would take.
    assert user.installations() == [entry]

    installation.release()
    installation.run.finish().check()
    assert [(entry["id"], entry["status"]) for entry in user.installations()] == [(entry["id"], "finished")]


def test_on_windows_two_spellings_of_one_new_folder_meet_one_claim(windows_user, stand_ins, sandbox):
    user = windows_user
    stand_ins.put_on_path("git", "python")
    user.tools.mkdir(parents=True)
    user.installations_file.write_text('{"gitPath": "git", "orvikInstalled": []}')
    # The first run claims its folder, then waits at its first look at Git, before it makes anything there.
    stand_ins.hold("--version")
    first = start_installation(user, "-p", user.host_path(user.base / "Ärger"))
    wait_until(lambda: list(user.tools.glob(".installation-*.lock")))

    # Windows takes either for the other, as the entries do. A claim of its own would hold it at Git too.
    second = start_installation(user, "-p", user.host_path(user.base / "ärger"))
    claims = lambda: list(user.tools.glob(".installation-*.lock"))  # noqa: E731
    wait_until(lambda: not second.is_running() or len(claims()) > 1)

    assert len(claims()) == 1
    assert REFUSED in second.finish().check(1).stderr
    first.kill()
    assert user.installations() == [] and not user.base.exists()


def offline_archive(user, sandbox):
    archive = user.work / "offline.zst"
    archive.write_bytes(archive_of(archive.name, sandbox.offline_entries("v5.4.1")))
    return archive


def test_the_window_refuses_to_remove_rename_repair_or_install_over_what_another_run_installs(user, sandbox):
    archive = offline_archive(user, sandbox)
    installation = Moment(user, sandbox, "download")
    [entry] = user.installations()
    with Desktop(user) as desktop:
        assert desktop.invoke("remove_installation", id=entry["id"]) is False
        assert desktop.invoke("rename_installation", id=entry["id"], newName="early") is False
        assert desktop.invoke("purge_all_installations") is False
        assert REFUSED in desktop.error_of("fix_installation", id=entry["id"])
        offline = desktop.error_of("start_offline_installation", archives=[archive], installPath=user.base)
        assert (
            offline
            == f"Another run of qob is installing or repairing v5.4.1 at {checkout(user)}: let that run end first"
        )
    assert user.installations() == [entry]

    installation.release()
    installation.run.finish().check()
    [entry] = user.installations()
    assert (entry["name"], entry["status"]) == ("v5.4.1", "finished") and checkout(user).exists()


def test_the_windows_offline_installation_is_refused_where_another_run_installs_though_no_entry_says_so(user, sandbox):
    archive = offline_archive(user, sandbox)
    # Before the other run makes anything in the place, which it has claimed by then.
    sandbox.inject("tools/requirements.json", Stall(in_body=True), times=1)
    other = start_installation(user)
    sandbox.wait_for_request("tools/requirements.json")
    # Without its entry, as a removal by hand leaves it.
    user.installations_file.write_text(json.dumps({"gitPath": "git", "orvikInstalled": [], "orvikSelectedId": ""}))
    with Desktop(user) as desktop:
        offline = desktop.error_of("start_offline_installation", archives=[archive], installPath=user.base)
    assert f"{REFUSED} {checkout(user)}; run again once it has ended" in offline
    assert user.installations() == [] and not checkout(user).parent.exists()

    sandbox.clear_faults()
    other.finish()


REPLACED = "another run of qob replaced {} at {} with the installation {}, which this one takes in its stead"


def selected(user, command):
    [entry] = user.installations()
    assert json.loads(user.installations_file.read_text())["orvikSelectedId"] == entry["id"]


def ran(user, command):
    assert "in_it" in command.stdout.splitlines()


def renamed(user, command):
    assert names_of(user) == ["early"]


BY_THE_OLD_ID = {
    "remove": (lambda user, old: ("remove", old), removed),
    "rename": (lambda user, old: ("rename", old, "early"), renamed),
    "select": (lambda user, old: ("select", old), selected),
    # Of PowerShell, Wine's stand-in knows this much.
    "run": (lambda user, old: ("run", "Write-Output 'in_it'" if user.is_windows else "echo in_it", old), ran),
}


def names_of(user):
    return [entry["name"] for entry in user.installations()]


def reinstall_held_at_a_download(user, sandbox):
    """Installs v5.4.1 again at its place, into tools of its own that it downloads anew, and holds it there."""
    sandbox.forget_requests()
    for archive in user.dist.glob("compiler-*"):
        archive.unlink()
    return Moment(user, sandbox, "download", "-n", "true", "--tool-install-folder-name", user.home / "other tools")


@pytest.mark.parametrize("command", BY_THE_OLD_ID)
def test_a_command_by_the_id_that_a_reinstall_replaces_waits_for_it_and_then_acts_on_what_it_left(
    someone, sandbox, command
):
    user = someone
    start_installation(user).finish().check()
    [old] = user.installations()
    installation = reinstall_held_at_a_download(user, sandbox)
    [pending] = user.installations()
    assert pending["id"] != old["id"]

    arguments, outcome = BY_THE_OLD_ID[command]
    waiting = user.start(user.executable, *arguments(user, old["id"]))
    waiting.wait_for(WAITING)
    installation.release()
    installation.run.finish().check()
    done = waiting.finish().check()

    assert done.output.count(WAITING) == 1
    assert REPLACED.format(old["id"], pending["path"], pending["id"]) in done.output
    outcome(user, done)


def held_as_it_records_its_entry(user, *arguments):
    """Starts an installation and returns once it holds its place, before its entry takes the place of the one there,
    with the mark that lets it go on."""
    held = user.work / "held"
    holding = {
        "LD_PRELOAD": str(places.built(user.build / "tests" / "libheld_calls_probe.so")),
        "HELD_RENAMING_TO": "qob_orvik.json",
        "HELD_MARK": str(held),
    }
    run = start_installation(user, *arguments, environment=holding)
    wait_until(lambda: held.exists() and held.read_text() != "")
    return run, held


@pytest.mark.parametrize("command", [("remove", "v5.4.1"), ("purge",)])
def test_a_removal_that_waits_for_a_reinstall_removes_what_it_left(user, sandbox, command):
    start_installation(user).finish().check()
    installation, held = held_as_it_records_its_entry(user)
    # It found the entry that the installation is about to replace.
    waiting = user.start(user.executable, *command)
    waiting.wait_for(WAITING)

    held.write_text("")
    assert "Successfully installed ORVIK" in installation.finish().check().output
    waiting.finish().check()
    removed(user, None)


def test_a_purge_that_waits_for_another_removal_of_the_same_entry_ends_well(user, sandbox):
    start_installation(user).finish().check()
    held = user.work / "held"
    holding = {
        "LD_PRELOAD": str(places.built(user.build / "tests" / "libheld_calls_probe.so")),
        # As the checkout goes aside.
        "HELD_RENAMING": "qev-orvik",
        "HELD_MARK": str(held),
    }
    removal = user.start(user.executable, "remove", "v5.4.1", environment=holding)
    wait_until(lambda: held.exists() and held.read_text() != "")
    purge = user.start(user.executable, "purge")
    purge.wait_for(WAITING)

    held.write_text("")
    removal.finish().check()
    done = purge.finish().check()
    assert "another run of qob removed" in done.output and "failed" not in done.output
    removed(user, None)
