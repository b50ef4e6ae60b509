"""The commands that look at the computer or act on it: prerequisites, preferences, files and other programs."""

import json

import pytest

from harness import Desktop, places, wait_until
from sandbox import Status


@pytest.fixture
def programs(user):
    """Makes shell scripts the only programs on the user's PATH."""
    folder = user.root / "bin"
    folder.mkdir()
    user.environment["PATH"] = folder

    def put(name, script):
        (folder / name).write_text(f"#!/bin/sh\n{script}\n")
        (folder / name).chmod(0o755)

    put("sudo", 'exec "$@"')
    return put


def wait_for_text(file, text):
    wait_until(lambda: file.exists() and file.read_text() == text, lambda: f"{file} never held {text!r}")


def test_a_missing_prerequisite_is_installed_in_the_background(user, programs):
    programs("apt", 'echo "no package $3" >&2; exit 1')
    with Desktop(user) as desktop:
        detailed = {"all_ok": False, "missing": ["git"], "can_verify": True, "shell_failed": False}
        assert desktop.invoke("check_prerequisites_detailed") == detailed
        for command, event, label, package in [
            ("install_prerequisites", "prerequisites-install-complete", "prerequisites", "git"),
            ("python_install", "python-install-complete", "Python", "python3"),
        ]:
            assert desktop.invoke(command) is True
            outcome = desktop.wait_for_event(event, success=False)
            assert outcome["error"].endswith(f"no package {package}")
            assert desktop.events[-2][1]["message"] == f"Error installing {label}: {outcome['error']}"

        programs("apt", '/bin/cp "$0" "${0%/*}/$3"')
        desktop.invoke("install_prerequisites")
        assert desktop.wait_for_event("prerequisites-install-complete", success=True) == {"success": True}
        assert desktop.invoke("check_prerequisites_detailed") == {**detailed, "all_ok": True, "missing": []}


def test_prerequisites_that_cannot_be_checked_are_neither_missing_nor_installed(windows_user, stand_ins):
    stand_ins.fail("CANARY")
    with Desktop(windows_user) as desktop:
        assert desktop.invoke("check_prerequisites") == []
        detailed = desktop.invoke("check_prerequisites_detailed")
        assert detailed == {"all_ok": False, "missing": [], "can_verify": False, "shell_failed": False}
        assert desktop.invoke("install_prerequisites") is False
        assert [line["level"] for line in desktop.payloads("log-message")] == ["warning", "warning", "error"]
        assert "Unable to execute PowerShell" in desktop.log()[0]


def test_git_and_python_never_go_below_the_working_directory(windows_user, stand_ins):
    with Desktop(windows_user) as desktop:
        desktop.invoke("set_tool_install_folder_name", name="tools")
        assert desktop.invoke("install_prerequisites") is True
        assert desktop.wait_for_event("prerequisites-install-complete") == {"success": True}
        assert desktop.invoke("check_prerequisites") == []

        desktop.invoke("set_tool_install_folder_name", name=windows_user.home / "chosen")
        assert desktop.invoke("python_install") is True
        assert desktop.wait_for_event("python-install-complete") == {"success": True}
    assert list(windows_user.work.iterdir()) == []
    assert list(windows_user.tools.rglob("git.exe")) and list(windows_user.home.glob("chosen/**/python.exe"))


def test_only_a_failed_python_check_has_a_hint_and_a_warning(desktop):
    working = desktop.invoke("python_sanity_check")
    assert [(entry["passed"], entry["hint"]) for entry in working] == [(True, None)] * 7
    assert desktop.log() == []

    alias, version = desktop.invoke("python_sanity_check", python="/bin/false")
    assert alias["passed"] and not version["passed"]
    assert desktop.log("warning") == [f"{version['display_name']} — {version['hint']}"]


def test_preferences_last_and_a_lost_opt_out_is_an_error(user):
    choice = {"first_run": False, "skip_welcome": True, "usage_statistics": False}
    with Desktop(user) as desktop:
        assert desktop.invoke("get_app_settings") == {key: not value for key, value in choice.items()}
        desktop.invoke("save_app_settings", firstRun=False, skipWelcome=True, usageStatistics=False)
        assert json.loads(user.app_settings.read_text()) == choice
    with Desktop(user) as desktop:
        assert desktop.invoke("get_app_settings") == choice
        user.app_settings.unlink()
        user.app_settings.mkdir()
        error = desktop.error_of("save_app_settings", firstRun=False, skipWelcome=False, usageStatistics=False)
        assert error.startswith("Failed to save store: ")


def test_facts_and_files(any_user):
    folder = any_user.work
    with Desktop(any_user, executable=folder / "qob") as desktop:
        assert desktop.invoke("get_operating_system") == ("Windows" if any_user.is_windows else "Linux")
        assert desktop.invoke("get_app_info")["version"].count(".") == 2 and desktop.invoke("cpu_count") >= 1
        assert desktop.invoke("get_logs_folder") == any_user.host_path(any_user.logs)

        for name in ("é.tar.zst", "é.tar.zst", "loud.ZST", ".zst"):
            desktop.invoke("write_text_file", path=folder / name, content="one\n二")
        assert (folder / "é.tar.zst").read_bytes() == "one\n二".encode()
        assert desktop.invoke("scan_for_archives") == [any_user.host_path(folder / "é.tar.zst")]
        error = desktop.error_of("write_text_file", path=folder / "missing/file", content="")
        assert error.startswith("Failed to write to file ")


def test_the_file_manager_gets_a_folder_and_never_a_file_or_an_option(user, programs):
    programs("xdg-open", 'printf %s "$*" >"$HOME/shown"')
    (user.work / "--help").mkdir()
    (user.home / "program.desktop").touch()
    with Desktop(user) as desktop:
        for path, shown in [("--help", user.work / "--help"), (user.home / "program.desktop", user.home)]:
            desktop.invoke("show_in_folder", path=path)
            wait_for_text(user.home / "shown", str(shown))


def test_the_terminal_runs_the_users_shell_in_the_environment_of_the_script(user, programs):
    script = user.work / "it's $(a) script.sh"
    programs("shell", 'printf %s "$ACTIVE" >"$HOME/seen"')
    with Desktop(user, environment={"SHELL": "shell"}) as desktop:
        assert desktop.error_of("open_terminal_with_script", scriptPath=script) == f"Script not found: {script}"
        script.write_text("export ACTIVE=yes")
        assert "no terminal program" in desktop.error_of("open_terminal_with_script", scriptPath=script)

        programs("xterm", 'test "$1" = -e && shift && cd / && PATH=$PATH:/usr/bin:/bin exec "$@"')
        assert desktop.invoke("open_terminal_with_script", scriptPath=script.name) is True
        wait_for_text(user.home / "seen", "yes")


def test_windows_starts_explorer_and_powershell_with_the_path_as_one_argument(windows_user, stand_ins):
    windows_user.put_program(places.STAND_INS / "tool.exe", r"C:\programs\explorer.exe")
    script = windows_user.work / "my profile.ps1"
    script.touch()
    with Desktop(windows_user, environment={"WINEPATH": r"C:\programs"}) as desktop:
        desktop.invoke("show_in_folder", path=script)
        desktop.invoke("open_terminal_with_script", scriptPath=script)
        wait_until(lambda: stand_ins.calls("explorer") and stand_ins.calls("powershell"), desktop.records)
    path = windows_user.host_path(script)
    assert stand_ins.calls("explorer")[0].arguments == ["/select,", path]
    assert stand_ins.calls("powershell")[0].arguments[-3:] == ["-NoExit", "-File", path]


def test_json_is_fetched_whatever_the_status(sandbox, desktop):
    url = sandbox.publish("/release.json", "<html>")
    assert "decoding" in desktop.error_of("fetch_json_from_url", url=url)
    sandbox.inject("/release.json", Status(404, '{"found": [false]}'))
    assert desktop.invoke("fetch_json_from_url", url=url) == {"found": [False]}

    local = desktop.user.installations_file.as_uri()
    assert desktop.error_of("fetch_json_from_url", url=local)


def test_a_driver_installation_reports_its_failure(sandbox, any_desktop):
    sandbox.inject("CH341SER", Status(200, "no archive"))
    error = any_desktop.error_of("install_drivers")
    if any_desktop.user.is_windows:
        assert error == "Failed to install drivers: Some drivers failed to install"
    else:
        assert error.startswith("Failed to install drivers: ") and "Windows" in error and sandbox.requests() == []
