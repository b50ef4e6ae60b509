"""What surrounds every screen, and what the page remembers."""

import json
import os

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
