"""What surrounds every screen, and what the page remembers."""

import json
import os
import subprocess

import pytest

from harness import Page, Window, wait_until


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


def listing(folder):
    return sorted((str(path), path.lstat().st_uid, path.lstat().st_mode) for path in folder.rglob("*"))


@pytest.mark.parametrize("used", [False, True], ids=["a new home", "a home that the user has used"])
def test_root_with_the_home_of_another_user_is_refused_before_the_window_makes_anything_there(nobody, display, used):
    # What the user's own runs left, and that root's run must leave theirs: a log, the page's data and a choice.
    log = nobody.logs / "qob_gui.log"
    if used:
        subprocess.run(
            [*nobody.launcher, "mkdir", "-p", nobody.home / ".local/share/qob/webview", nobody.logs], check=True
        )
        subprocess.run([*nobody.launcher, "touch", log], check=True)
    before = listing(nobody.home)

    # As `sudo -E` leaves it: root, in the user's home, with their variables and their screen.
    screen = {"DISPLAY": display.name, "DBUS_SESSION_BUS_ADDRESS": "disabled:"}
    gui = nobody.start(nobody.executable, "gui", launcher=(), directory=nobody.home, environment=screen)
    wait_until(lambda: not gui.is_running() or display.windows())
    gui.kill()
    ended = gui.finish()

    assert listing(nobody.home) == before
    assert f"{nobody.home} is the home folder of the user nobody, but qob runs as root" in ended.check(101).stderr
    if used:
        assert "is the home folder of the user nobody" in log.read_text()
