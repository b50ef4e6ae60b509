"""The quick commands against a program that does nothing."""

import time

from harness import LinuxUser, recorded
from sandbox import Sandbox

from .report import medians, row, verdict

INSTALLATIONS = 100
STARTS_IN_A_ROUND = 20
GOAL = 25
EMPTY = "an empty program"


def measure(folder, rounds):
    with Sandbox(folder / "sandbox") as sandbox:
        with LinuxUser(folder / "user", sandbox.environment() | {"QOB_DO_NOT_TRACK": "true"}) as user:
            recorded.install(user, *(f"v5.4.{number}" for number in range(INSTALLATIONS)))
            assert f"v5.4.{INSTALLATIONS - 1}" in user.qob("list").stdout
            commands = {
                EMPTY: ["true"],
                "qob --version": [user.executable, "--version"],
                f"qob list, {INSTALLATIONS} installations": [user.executable, "list"],
            }
            starts = range(rounds * STARTS_IN_A_ROUND)
            times = medians([{name: milliseconds(user, words) for name, words in commands.items()} for _ in starts])
    empty = times.pop(EMPTY)
    yield row("", "median", "more")
    yield row(EMPTY, f"{empty:.1f} ms")
    for name, taken in times.items():
        yield row(name, f"{taken:.1f} ms", f"{taken - empty:.1f} ms", note=verdict(taken - empty, GOAL, " ms"))


def milliseconds(user, command):
    start = time.perf_counter()
    user.run(*command).check()
    return (time.perf_counter() - start) * 1000
