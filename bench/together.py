"""Two installations of one home at once, against the same two one after the other."""

import time

from .installation import new_user
from .distribution import large_sandbox
from .report import medians, row, verdict

VERSIONS = ("v5.4.1", "v5.3.2")
GOAL = 1.0


def measure(folder, rounds):
    apart, together = [], []
    with large_sandbox(folder / "sandbox") as sandbox:
        for number in range(rounds):
            with new_user(folder / f"apart-{number}", sandbox) as user:
                apart.append(timed(lambda: [install(user, version).finish().check() for version in VERSIONS]))
            with new_user(folder / f"together-{number}", sandbox) as user:
                runs = timed(lambda: [run.finish().check() for run in [install(user, each) for each in VERSIONS]])
                together.append(runs)
    figures = medians([{"apart": a, "together": t} for a, t in zip(apart, together)])
    ratio = figures["together"] / figures["apart"]
    yield row("", "the time", note=f"medians of {rounds} rounds")
    yield row("one after the other", f"{figures['apart']:.2f} s")
    yield row("both at once", f"{figures['together']:.2f} s", note=verdict(ratio, GOAL))
    yield row("ratio", f"{ratio:.2f}")


def install(user, version):
    return user.start(user.executable, "install", "-i", version)


def timed(work):
    start = time.perf_counter()
    work()
    return time.perf_counter() - start
