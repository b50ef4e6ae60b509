"""The page as a person meets it: controls by their `data-id`, used only when they have come to rest."""

import os

from .waiting import wait_until

# A click aimed at something that fades, slides or is busy would be lost.
RESTLESS = '[class*="-enter-active"], [class*="-leave-active"], [data-id="splash"], .n-button--loading'


def selector_of(*names):
    return " ".join(f'[data-id="{name}"]' for name in names)


class Page:
    """Several names go from the outside in, as in `press("installation-v5.4.1", "rename-version")`."""

    def __init__(self, window):
        self.window = window
        self.wait_for("language-menu")
        if os.geteuid() == 0:
            # It would otherwise push the screen down under a click.
            self.wait_for("elevation-warning")

    def shows(self, *names):
        return self._holds(selector_of(*names))

    def wait_for(self, *names):
        wait_until(lambda: self.shows(*names), lambda: f"no {names} in:\n{self.window.text()}")
        wait_until(lambda: not self._holds(RESTLESS), self.window.text)

    def wait_until_gone(self, *names):
        wait_until(lambda: not self.shows(*names), self.window.text)

    def text(self, *names):
        self.wait_for(*names)
        return self._ask(selector_of(*names), ".innerText").strip()

    def press(self, *names):
        self.wait_for(*names)
        self.window.click(selector_of(*names))

    def fill(self, name, text):
        """Types over what the field holds."""
        self.wait_for(name)
        field = selector_of(name)

        def type_over():
            self._ask(field, ".focus()")
            self._ask(field, ".select()")
            self.window.find(field).type(str(text))
            return self._ask(field, ".value") == str(text)

        wait_until(type_over, lambda: self._ask(field, ".value"))

    def wait_for_end_of_installation(self):
        """Returns whether it succeeded."""
        ends = ", ".join(map(selector_of, ("installation-finished", "installation-failed", "setup-problem")))
        wait_until(lambda: self._holds(ends), self.window.text)
        return self.shows("installation-finished")

    def _holds(self, selector):
        return self._ask(selector, " !== null")

    def _ask(self, selector, question):
        return self.window.script(f"return document.querySelector(arguments[0]){question}", selector)
