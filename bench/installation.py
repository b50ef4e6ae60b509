"""`qob install` against the same job by hand."""

import os

from harness import LinuxUser

from .by_hand import checkout, install_by_hand
from .by_qob import install_by_qob
from .distribution import large_sandbox
from .git_server import GitServerClock
from .memory import memory_row
from .report import MEGABYTE, medians, row, verdict

WHOLE = "whole installation"
# The Python environment as the user waits for it: what is left of it once the tools are there.
GOALS = {WHOLE: 0.5, "repository": 0.4, "tools": 0.6, "Python environment": 0.3}


def measure(folder, rounds):
    by_qob, work, by_hand, peak = [], [], [], 0
    with large_sandbox(folder / "sandbox") as sandbox:
        server = GitServerClock(sandbox)
        for number in range(rounds):
            with new_user(folder / f"qob-{number}", sandbox) as user:
                run = install_by_qob(user, sandbox)
                by_qob.append(with_sums(run.seconds, server))
                work.append(run.work | {WHOLE: by_qob[-1][WHOLE]})
                peak = max(peak, run.peak_memory)
                files = installed_files(sandbox, user)
            with new_user(folder / f"hand-{number}", sandbox) as user:
                by_hand.append(with_sums(install_by_hand(sandbox, user), server))
                assert installed_files(sandbox, user) == files, "the two sides did not install the same files"
    yield f"  {len(files)} files of {sum(files.values()) / MEGABYTE:.0f} MB, medians of {rounds} rounds"
    yield from comparison(medians(by_qob), medians(work), medians(by_hand))
    yield memory_row("peak memory", peak)
    yield from run.timeline.lines()


def new_user(folder, sandbox):
    # Neither side pays for writing out what the other has left in the cache.
    os.sync()
    return LinuxUser(folder, sandbox.environment())


def with_sums(seconds, server):
    return seconds | {WHOLE: sum(seconds.values()), "of it, waiting for the git server": server.take_seconds()}


def installed_files(sandbox, user):
    """The sizes of the files in the work tree and in the tools' folders."""
    folders = [checkout(user), *(user.tools / name for name in sandbox.tools)]
    files = (path for folder in folders for path in folder.rglob("*") if path.is_file() and ".git" not in path.parts)
    return {file.relative_to(user.base): file.stat().st_size for file in files}


def comparison(qob, work, by_hand):
    """qob's wait for each phase beside its own work, which goes on while the user waits for another."""
    yield row("", "its work", "the wait", "by hand", "ratio")
    for phase, seconds in qob.items():
        own = f"{work[phase]:.2f} s" if phase in work else ""
        if phase in by_hand:
            ratio = seconds / by_hand[phase]
            note = verdict(ratio, GOALS[phase]) if phase in GOALS else ""
            yield row(phase, own, f"{seconds:.2f} s", f"{by_hand[phase]:.2f} s", f"{ratio:.2f}", note=note)
        else:
            yield row(phase, own, f"{seconds:.2f} s")
