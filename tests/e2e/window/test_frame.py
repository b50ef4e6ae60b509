"""What surrounds every screen, and what the page remembers."""

import json
import os
import subprocess

import pytest

from harness import Page, Window


def test_the_language_and_the_preferences_survive_a_restart(user, display):
    with Window(user, display) as window:
        page = Page(window)
        for control in ("language-menu", "language-cn", "dont-show-again", "allow-tracking", "card-new"):
            page.press(control)
        assert "安装 QEV-ORVIK" in page.text("basic-installer-screen")
        if os.geteuid() == 0:
            # Raised before the language was chosen, it follows the change too.
            assert not page.text("elevation-warning").isascii()
        window.close().check()

    with Window(user, display) as window:
        assert "安装 QEV-ORVIK" in Page(window).text("basic-installer-screen")
        # The program's own texts follow.
        assert not window.error_of("start_offline_installation", archives=[], installPath="").isascii()
    assert json.loads(user.app_settings.read_text())["usage_statistics"] is False


def test_an_update_is_looked_for_on_the_download_server_in_use(user, display, sandbox):
    sandbox.publish("/qob/latest_release.json", {"tag_name": "v99.0.0"})
    with Window(user, display) as window:
        page = Page(window)
        page.press("update-ribbon")
        assert "v99.0.0" in page.text("update-dialog")
        page.press("update-dismiss")
        page.wait_until_gone("update-ribbon")


@pytest.mark.parametrize("used", [False, True], ids=["a new home", "a home that the user has used"])
def test_root_with_the_home_of_another_user_makes_nothing_there(nobody, display, used):
    def as_the_user(*command):
        subprocess.run([*nobody.launcher, *command], check=True)

    # What the user's own runs left: a log, the page's data and a choice, each of which root's run must leave theirs.
    webview, log = nobody.home / ".local/share/qob/webview", nobody.logs / "qob_gui.log"
    stored = '{"usage_statistics": false}'
    if used:
        as_the_user("mkdir", "-p", webview, nobody.logs, nobody.app_settings.parent)
        as_the_user("touch", log)
        as_the_user("sh", "-c", f"echo '{stored}' > {nobody.app_settings}")
    # As `sudo -E` leaves it: root, in the user's home, with their variables. Their runtime folder is among them, where
    # the toolkit's settings keep a file of their own that they would otherwise make in the home's cache.
    runtime = nobody.root / "runtime"
    as_the_user("mkdir", "-m", "700", runtime)
    sudo = {"launcher": (), "directory": nobody.home, "environment": {"XDG_RUNTIME_DIR": runtime}}

    with Window(nobody, display, **sudo) as window:
        page = Page(window)
        assert window.invoke("get_app_settings")["usage_statistics"] is not used
        for control in ("language-menu", "language-cn", "dont-show-again", "card-new"):
            page.press(control)
        assert "安装 QEV-ORVIK" in page.text("basic-installer-screen")
        assert window.invoke("get_app_settings")["skip_welcome"] is True
        window.close().check()

    assert [path for path in nobody.home.rglob("*") if path.lstat().st_uid == 0] == []
    if used:
        assert nobody.app_settings.read_text() == stored + "\n"
        # A start that the harness made again leaves the records of the one before it.
        records = window.log()
        assert records.count(f"The page's data is kept for this run only: {webview} lies in another") == 1, records
        assert records.count(f"settings hold for this run only: {nobody.app_settings} lies in another") == 1, records
