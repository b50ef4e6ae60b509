"""The real window of `qob gui`, driven through WebKitWebDriver."""

import contextlib
import json

from . import ports
from .desktop import Call
from .waiting import wait_until
from .webdriver import Session, WebDriverError

BEGIN_CALL = """
const replies = (window.testReplies ??= []);
const call = window.qob.invoke(arguments[0], JSON.parse(arguments[1]));
return replies.push(call.then((value) => ({ value }), (error) => ({ error }))) - 1;
"""


# What the toolkit says when the port of its inspector is taken.
INSPECTOR_REFUSED = "Failed to start remote inspector server"


def connect(port):
    with contextlib.suppress(ConnectionRefusedError):
        return Session(port)


class Window:
    """`arguments` follow `qob gui`, and `options` go to `user.start` for the program alone. Whatever looks for something
    on the page waits until it is there.

    The program may be started more than once, when another program takes the port of its inspector first: what an
    earlier start wrote stays in the user's log, and `log()` leaves it out."""

    def __init__(self, user, display, *arguments, environment=None, **options):
        self.user, self.display = user, display
        variables = {
            "DISPLAY": display.name,
            "QOB_WEBDRIVER": "1",
            # No graphics card, and no session bus for the toolkit to start.
            "WEBKIT_DISABLE_COMPOSITING_MODE": "1",
            "DBUS_SESSION_BUS_ADDRESS": "disabled:",
            "NO_AT_BRIDGE": "1",
            **(environment or {}),
        }

        self._log = user.logs / "qob_gui.log"

        # The inspector takes no port of its own choosing.
        def start(port):
            # Each start ends the one before it first, so that what comes after this belongs to this start alone.
            self._log_start = self._log.stat().st_size if self._log.exists() else 0
            inspector = {"WEBKIT_INSPECTOR_SERVER": f"127.0.0.1:{port}"}
            return user.start(user.executable, "gui", *arguments, environment=variables | inspector, **options)

        self.process, inspector = ports.start_listening(start, lambda gui: INSPECTOR_REFUSED in gui.output())
        wait_until(lambda: display.windows() or not self.process.is_running(), self.process.output)
        assert self.process.is_running(), self.process.output()
        (self.id,) = display.windows()
        display.focus(self.id)
        self._driver = user.start("WebKitWebDriver", "--port=0", f"--target=127.0.0.1:{inspector}")
        port = ports.chosen_port(self._driver)
        self.page = wait_until(lambda: connect(port), self._driver.output)
        self.find("#app > *")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self._driver.kill()
        self.process.kill()

    def close(self):
        """Presses the close button, and returns the program's outcome."""
        self.display.press_close_button(self.id)
        return self.process.finish()

    def log(self):
        """The records that this window's own start added to the user's log."""
        with self._log.open("rb") as log:
            log.seek(self._log_start)
            return log.read().decode()

    def script(self, body, *arguments):
        return self.page.script(body, *arguments)

    def begin(self, command, /, **arguments):
        index = self.script(BEGIN_CALL, command, json.dumps(arguments, default=str))
        return Call(lambda: self.script("return window.testReplies[arguments[0]]", index))

    def invoke(self, command, /, **arguments):
        return self.begin(command, **arguments).result()

    def error_of(self, command, /, **arguments):
        return self.begin(command, **arguments).error()

    def text(self):
        return self.script("return document.body.innerText")

    def wait_for_text(self, text):
        wait_until(lambda: text in self.text(), lambda: f"no {text!r} in:\n{self.text()}")

    def find(self, selector):
        """The first visible element that a CSS selector or an XPath names."""
        return self._once_possible(selector, lambda element: element)

    def click(self, selector):
        self._once_possible(selector, lambda element: element.is_enabled() and not element.click())

    def click_text(self, text):
        self.click(f'//*[text()[normalize-space()="{text}"]][not(ancestor-or-self::*[@disabled])]')

    def answer_dialog(self, path=None):
        """Types `path` into the native dialog and confirms it; without one, cancels."""

        def dialogs():
            return set(self.display.windows()) - {self.id}

        dialog = wait_until(dialogs).pop()
        self.display.focus(dialog)

        def press(key):
            self.display.run("xdotool", "key", key, "sleep", "0.2")
            return dialog not in dialogs()

        def type_path():
            # The dialog takes no path while it shows the recent files, and none while it is still reading a folder.
            press("alt+Home")
            self.display.run("xdotool", "key", "ctrl+l", "ctrl+a", "type", path)
            return any(press("Return") for _ in range(20))

        wait_until(type_path if path else lambda: press("Escape"), lambda: "the dialog stays open")
        self.display.focus(self.id)

    def _once_possible(self, selector, action):
        obstacle = None

        def attempt():
            nonlocal obstacle
            assert self.process.is_running(), self.process.output()
            try:
                element = next((each for each in self.page.find_all(selector) if each.is_displayed()), None)
                return element and action(element)
            except WebDriverError as error:  # The element is being replaced, or is still covered.
                obstacle = error

        return wait_until(attempt, lambda: f"could not reach {selector} ({obstacle}) in:\n{self.text()}")
