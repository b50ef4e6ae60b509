"""The window, from the start of `qob gui` to its first screen."""

import time

from harness import Display, LinuxUser, Window
from sandbox import Sandbox

from .report import medians, row, verdict

SPLASH_SECONDS = 1.5  # As in web/src/frame/startUp.ts.
GOAL = 1.5
FIRST_SCREEN = "first screen, less the splash"

# The page tells the times, so that those of the driver do not count. The screen takes input once the splash lifts.
WAIT_FOR_FIRST_SCREEN = """
return new Promise((resolve) => {
  const look = () =>
    document.querySelector('main:not([inert]) [data-id=welcome-screen]')
      ? requestAnimationFrame(() => resolve([performance.timeOrigin, Date.now()]))
      : setTimeout(look, 5);
  look();
});
"""


def measure(folder, rounds):
    with Sandbox(folder / "sandbox") as sandbox, LinuxUser(folder / "user", sandbox.environment()) as user:
        display = Display(user)
        times = medians([open_window(user, display) for _ in range(rounds)])
        display.stop()
    for name, seconds in times.items():
        yield row(name, f"{seconds:.2f} s", note=verdict(seconds, GOAL, " s") if name == FIRST_SCREEN else "")


def open_window(user, display):
    start = time.time()
    with Window(user, display) as window:
        requested, shown = (moment / 1000 - start for moment in window.script(WAIT_FOR_FIRST_SCREEN))
        window.close().check()
    return {"toolkit": requested, "page": shown - requested - SPLASH_SECONDS, FIRST_SCREEN: shown - SPLASH_SECONDS}
