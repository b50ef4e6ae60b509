"""The installer child, started by the wizard's last step or by the one-click set-up."""

import shutil

import pytest

from harness import Desktop, places
from harness.recorded import activation_script, install_at
from harness.waiting import wait_until
from sandbox import Password, Stall, Status, Tool
from sandbox.distribution import TOOLS_MIRROR_PREFIX

ALL_DONE = "Installation process completed successfully"
CMD = r"C:\windows\system32\cmd.exe"


def wait_for_success(desktop):
    desktop.wait_for_event("log-message", lambda line: line["message"] == ALL_DONE or line["level"] == "error")
    assert desktop.log("error") == []
    assert not desktop.invoke("is_installing")


def statuses(user):
    return [(entry["name"], entry["status"]) for entry in user.installations()]


def settings_files(user):
    return list(user.temporary.glob("*/qob_config_*.toml"))


def test_the_page_follows_the_child_through_two_versions_while_no_other_start_is_let_in(desktop, sandbox, outcomes):
    user, versions = desktop.user, ["v5.4.1", "v5.3.2"]
    desktop.invoke("set_versions", versions=versions)
    stall = Stall()
    sandbox.inject("git-upload-pack", stall, method="POST", times=1)
    desktop.forget_events()

    desktop.invoke("start_installation")

    sandbox.wait_for_request("git-upload-pack", method="POST")
    [file] = settings_files(user)
    assert file.parent.stat().st_mode & 0o777 == 0o700
    assert desktop.invoke("is_installing")
    assert desktop.error_of("start_installation") == "An installation is already running."
    stall.release()

    wait_for_success(desktop)
    assert desktop.stages == ["checking", "prerequisites", *2 * ["download", "tools", "python"], "complete"]
    assert [plan["current_version_index"] for plan in desktop.payloads("installation-plan")] == [None, 0, 1]
    assert desktop.progress[-1]["detail"] == "All QEV-ORVIK versions installed: v5.4.1, v5.3.2"
    assert statuses(user) == [(version, "finished") for version in versions]
    assert not file.parent.exists()
    assert outcomes() == ["wizard"]
    assert len({event["sessionId"] for event in sandbox.telemetry() if event["interface"] == "gui"}) == 1


def test_a_line_feed_in_a_name_from_the_catalogue_forges_no_line_of_the_child(desktop, sandbox):
    forged = "x\n2026-01-01 00:00:00 - ERROR - forged \x1b[2J"
    sandbox.keep_tools("compiler")
    elsewhere = {"name": forged, "versions": [{"name": "1.0", "status": "recommended"}]}
    sandbox.add_tools(Tool("elsewhere", "1.0", "zip", catalogue=elsewhere))
    desktop.invoke("set_versions", versions=["v5.4.1"])

    desktop.invoke("start_installation")

    wait_for_success(desktop)
    [warning] = [line for line in desktop.log("warning") if "does not have a download link" in line]
    assert "Tool x\\n2026-01-01 00:00:00 - ERROR - forged \\x1b[2J does not" in warning
    assert not any("\x1b" in line for line in desktop.log())


def test_the_one_click_set_up_installs_the_newest_release_even_when_the_window_is_closed(user, sandbox, outcomes):
    with Desktop(user) as desktop:
        desktop.invoke("start_simple_setup")
        assert [each["percentage"] for each in desktop.progress][:8] == [0, 10, 20, 25, 30, 35, 35, 0]
        assert desktop.progress[4]["version"] == "v5.4.1"
        assert settings_files(user)

    assert outcomes() == ["simple"]
    assert statuses(user) == [("v5.4.1", "finished")]
    # The child outlives the window, and takes its settings file along. Before another run, which would clear away
    # the folder that a closed window left.
    wait_until(lambda: not list(user.temporary.iterdir()), lambda: list(user.temporary.rglob("*")))
    user.qob("run", "python -c 'import orvik_ide'").check()


# Every Python that the installation starts notes which of its variables hold the password.
PASSWORD_HOLDERS = """import os
with open(os.environ["PASSWORD_HOLDERS"], "a") as log:
    log.write(" ".join(sorted(name for name, value in os.environ.items() if "s3cret" in value)) + "\\n")
"""


def test_a_login_in_the_windows_mirrors_reaches_the_child_without_a_netrc_file_and_stays_in_no_file(user, sandbox):
    mirror = sandbox.mirror.replace("://", "://me:s3cret@")
    sandbox.inject("", Password("me", "s3cret"), host="mirror")
    (user.root / "recorder").mkdir()
    (user.root / "recorder/sitecustomize.py").write_text(PASSWORD_HOLDERS)
    holders = user.root / "password_holders.log"
    user.environment.update(PYTHONPATH=user.root / "recorder", PASSWORD_HOLDERS=holders)
    with Desktop(user) as desktop:
        for kind, address in [
            ("orvik", mirror),
            ("tools", mirror + TOOLS_MIRROR_PREFIX),
            ("pypi", mirror + "/pypi/simple"),
        ]:
            desktop.invoke(f"set_{kind}_mirror", mirror=address)

        desktop.invoke("start_installation")

        wait_for_success(desktop)
    asked = [request.path for request in sandbox.requests(host="mirror") if "Authorization" in request.headers]
    assert all(any(part in path for path in asked) for part in ["git-upload-pack", TOOLS_MIRROR_PREFIX, "/pypi/"])
    # Only pip has it, by its own variable.
    assert set(holders.read_text().split()) == {"PIP_EXTRA_INDEX_URL"}
    files = [path for path in user.root.rglob("*") if path.is_file() and "recorder" not in path.parts]
    assert not (user.home / ".netrc").exists() and [path for path in files if b"s3cret" in path.read_bytes()] == []


def test_on_windows_a_login_in_the_windows_mirrors_reaches_the_child_without_a_netrc_file(
    windows_user, stand_ins, sandbox
):
    user, mirror = windows_user, sandbox.mirror.replace("://", "://me:s3cret@")
    sandbox.inject("", Password("me", "s3cret"), host="mirror")
    stand_ins.put_on_path("git", "python")
    user.add_windows_terminal()
    with Desktop(user) as desktop:
        desktop.invoke("set_orvik_mirror", mirror=mirror)
        desktop.invoke("set_tools_mirror", mirror=mirror + TOOLS_MIRROR_PREFIX)

        desktop.invoke("start_installation")

        wait_for_success(desktop)
    asked = [request.path for request in sandbox.requests(host="mirror") if "Authorization" in request.headers]
    assert all(any(part in path for path in asked) for part in ["git-upload-pack", TOOLS_MIRROR_PREFIX])
    files = [path for path in user.root.rglob("*") if path.is_file()]
    assert [path for path in files if b"s3cret" in path.read_bytes()] == [] and "s3cret" not in str(stand_ins.calls())


def test_a_child_that_fails_is_shown_with_its_reason_and_keeps_the_opt_out(user, sandbox):
    sandbox.inject("git-upload-pack", Status(404))
    with Desktop(user, do_not_track=True) as desktop:
        desktop.invoke("set_locale", locale="cn")
        desktop.invoke("start_installation")
        desktop.wait_for_event("installation-progress", stage="download")
        desktop.invoke("set_locale", locale="en")
        end = desktop.wait_for_end_of_installation()
        assert end["stage"] == "error" and end["message"].startswith("Both libgit2 and system git failed to clone")
        assert not desktop.invoke("is_installing")
        assert any(line.startswith("Error executing CLI: Both libgit2 and system git") for line in desktop.log("error"))
    assert settings_files(user) == []
    assert sandbox.telemetry() == []


def test_a_run_whose_fetch_fails_leaves_nothing_in_the_way_of_a_retry_at_the_same_place(desktop, sandbox):
    user = desktop.user
    sandbox.inject("git-upload-pack", Status(404))
    desktop.invoke("set_versions", versions=["v5.4.1"])

    desktop.invoke("start_installation")

    end = desktop.wait_for_end_of_installation()
    assert end["stage"] == "error"
    # The window's line on the exit code follows the last progress event, and must not be met among the retry's.
    desktop.wait_for_event("log-message", level="error", message=end["detail"])
    # Neither an empty version folder nor an early environment with its unfinished mark.
    assert not (user.base / "v5.4.1").exists()
    sandbox.clear_faults()
    desktop.forget_events()
    desktop.invoke("start_installation")
    wait_for_success(desktop)
    assert statuses(user) == [("v5.4.1", "finished")]


def test_the_window_refuses_a_place_whose_checkout_would_be_longer_than_the_host_can_name(desktop):
    base = str(desktop.user.home)
    while len(base) < 4000:
        base += "/" + "d" * min(200, 4080 - len(base))
    desktop.invoke("set_installation_path", path=base)
    desktop.invoke("set_versions", versions=["v5.4.1"])

    assert desktop.error_of("start_installation") == "Installation path not available"
    desktop.wait_for_record("qev-orvik: File name too long")
    assert not desktop.invoke("is_installing") and settings_files(desktop.user) == []


def test_a_start_that_fails_leaves_nothing_behind(user, outcomes):
    with Desktop(user, executable=user.home / "gone") as desktop:
        desktop.invoke("set_versions", versions=["v5.4.1"])
        assert desktop.error_of("start_installation").startswith("Failed to start installer: ")
        (user.base / "v5.4.1").mkdir(parents=True)
        assert desktop.error_of("start_installation") == "Installation path not available"

        assert desktop.stages == ["checking", "error"]
        assert not desktop.invoke("is_installing")
        assert list(user.temporary.iterdir()) == []
        assert outcomes(2) == ["wizard configuration user checking", "wizard filesystem installer checking"]


def test_the_log_file_keeps_the_level_of_each_line_that_the_child_writes_to_standard_error(user):
    child, date = user.work / "child", "2026-03-07 14:05:09"
    lines = [f"{date} - INFO - fetched", f"{date} - WARN - slow mirror", f"{date} - ERROR - no space", "plain"]
    child.write_text("#!/bin/sh\n" + "".join(f"echo '{line}' >&2\n" for line in lines))
    child.chmod(0o755)
    with Desktop(user, executable=child) as desktop:
        desktop.invoke("set_versions", versions=["v5.4.1"])
        desktop.invoke("start_installation")
        assert desktop.wait_for_end_of_installation()["stage"] == "complete"
        desktop.wait_for_record("Installation monitor thread completed")
        records = [line for line in desktop.records().splitlines() if "Install process stderr: " in line]
    levels = ["INFO", "WARN", "ERROR", "ERROR"]
    assert [record.partition(" - ")[2] for record in records] == [
        f"{level} - Install process stderr: {line}" for level, line in zip(levels, lines)
    ]


@pytest.mark.parametrize(
    "programs, reply, outcome",
    [
        ([], "Prerequisites missing", "simple dependency_missing environment prerequisites"),
        (["git"], "Python not found", "simple python environment python"),
    ],
)
def test_the_one_click_set_up_installs_no_system_packages_on_linux(user, outcomes, programs, reply, outcome):
    for name in programs:
        (user.work / name).symlink_to(shutil.which(name))
    with Desktop(user, environment={"PATH": user.work}) as desktop:
        assert desktop.error_of("start_simple_setup") == reply
        assert desktop.stages[-1] == "error"
        assert outcomes() == [outcome]


def test_on_windows_the_one_click_set_up_brings_git_and_python_for_its_child(windows_user, stand_ins):
    windows_user.add_windows_terminal()
    with Desktop(windows_user) as desktop:
        desktop.invoke("start_simple_setup")
        wait_for_success(desktop)
        assert [each["percentage"] for each in desktop.progress][:5] == [0, 5, 10, 15, 20]
        assert desktop.stages[-4:] == ["download", "tools", "python", "complete"]
    assert statuses(windows_user) == [("v5.4.1", "finished")]
    assert settings_files(windows_user) == []


def test_the_child_goes_on_to_finish_when_the_window_closes_first(any_user, sandbox, request):
    user = any_user
    if user.is_windows:
        request.getfixturevalue("stand_ins").put_on_path("git", "python")
        user.add_windows_terminal()
    fetch = Stall()
    sandbox.inject("git-upload-pack", fetch, method="POST", times=1)
    with Desktop(user) as desktop:
        desktop.invoke("set_versions", versions=["v5.4.1"])
        desktop.invoke("start_installation")
        sandbox.wait_for_request("git-upload-pack", method="POST")
        assert settings_files(user)
    # The window has ended while its child waits at the fetch.
    fetch.release()
    # The child takes the folder along as it ends.
    wait_until(
        lambda: statuses(user) == [("v5.4.1", "finished")] and not list(user.temporary.glob(".qob*")),
        lambda: (statuses(user), list(user.temporary.rglob("*"))),
    )


def test_on_windows_a_shell_that_stops_running_after_the_git_download_fails_the_one_click_set_up(
    windows_user, stand_ins, outcomes
):
    # Only the check after the download sees the folder of git on PATH, so only its scripts fail; cmd fails always.
    windows_user.put_program(places.STAND_INS / "tool.exe", CMD)
    stand_ins.fail(r"git\cmd")
    with Desktop(windows_user) as desktop:
        reply = desktop.error_of("start_simple_setup")
        assert desktop.payloads("prerequisites-install-complete") == [{"success": True}]
    assert reply.startswith("Unable to verify prerequisites: basic shell execution failed.")
    assert desktop.stages[-2:] == ["prerequisites", "error"]
    assert desktop.progress[-1]["message"] == "Unable to verify prerequisites"
    assert outcomes() == ["simple prerequisite_check_failed environment prerequisites"]


def test_the_window_refuses_versions_whose_scripts_or_checkout_would_be_another_installations(any_desktop):
    desktop, user = any_desktop, any_desktop.user
    release, outer = install_at(user, ("release/v5.4", "release/v5.4/qev-orvik"), ("outer", "v5.3.2"))
    desktop.invoke("set_locale", locale="cn")
    script = activation_script(user, "release_v5.4")
    assert desktop.error_of("set_versions", versions=["release_v5.4"]) == (
        f"release_v5.4 的脚本（例如 {script}）将与已安装的 release/v5.4（位于 {release['path']}）的脚本同名"
    )
    desktop.invoke("set_locale", locale="en")
    assert desktop.error_of("set_versions", versions=["release/x", "release_x"]).endswith(
        "of release/x of the same run"
    )
    desktop.invoke("set_versions", versions=["release/v5.4"])
    desktop.invoke("set_versions", versions=["v5.3.2"])

    refusal = desktop.error_of("start_installation")
    assert refusal.endswith(f"would lie inside that of the installed outer at {outer['path']}")
    assert not desktop.invoke("is_installing") and settings_files(user) == []


def held_at_the_compiler(user, sandbox, version):
    """A run of the command line that stays in the middle of the compiler's download."""
    sandbox.keep_tools("compiler")
    sandbox.inject("/compiler-", Stall(in_body=True), times=1)
    run = user.start(user.executable, "install", *(("-a", "true") if user.is_windows else ()), "-i", version)
    sandbox.wait_for_request("/compiler-")
    return run


@pytest.fixture
def beside_another_run(any_user, sandbox, request):
    """A window of either host, and a run of the command line that installs v5.4.1 and is held in its tools."""
    if any_user.is_windows:
        request.getfixturevalue("stand_ins").put_on_path("git", "python")
    other = held_at_the_compiler(any_user, sandbox, "v5.4.1")
    with Desktop(any_user) as desktop:
        yield desktop
    sandbox.clear_faults()
    other.finish().check()


@pytest.mark.parametrize(
    "locale, waiting",
    [
        ("en", "waiting for another run of qob, which is installing compiler 14.2.0"),
        ("cn", "正在等待另一个 qob 运行，它正在安装 compiler 14.2.0"),
    ],
)
def test_the_page_shows_that_the_child_waits_for_a_tool_of_another_run(beside_another_run, sandbox, locale, waiting):
    desktop = beside_another_run
    desktop.invoke("set_locale", locale=locale)
    desktop.invoke("set_versions", versions=["v5.3.2"])

    desktop.invoke("start_installation")

    desktop.wait_for_event("installation-progress", message=waiting)
    sandbox.clear_faults()
    assert desktop.wait_for_end_of_installation()["stage"] == "complete"


def test_the_window_says_that_the_version_is_being_installed_where_it_would_go(beside_another_run):
    desktop = beside_another_run
    desktop.invoke("set_versions", versions=["v5.4.1"])

    refusal = desktop.error_of("start_installation")

    assert refusal.startswith("Another run of qob is installing or repairing v5.4.1 at ")
    assert refusal.partition(" at ")[2].startswith(str(desktop.invoke("get_installation_path")))
    assert not desktop.invoke("is_installing")


def test_the_window_says_that_a_stopped_run_left_the_version_unfinished_where_it_would_go(any_user, sandbox, request):
    if any_user.is_windows:
        request.getfixturevalue("stand_ins").put_on_path("git", "python")
    # Killed, it leaves its entry in progress and its folder, but holds the installation no longer.
    held_at_the_compiler(any_user, sandbox, "v5.4.1").kill()
    sandbox.clear_faults()
    with Desktop(any_user) as desktop:
        desktop.invoke("set_versions", versions=["v5.4.1"])
        refusal = desktop.error_of("start_installation")

    assert refusal.startswith("A run of qob that was stopped left v5.4.1 unfinished at "), refusal
