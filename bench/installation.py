"""`qob install` against the same job by hand."""

import os

from harness import LinuxUser

from .by_hand import checkout, install_by_hand
from .by_qob import install_by_qob
from .distribution import large_sandbox
from .report import medians, row, verdict

WHOLE = "whole installation"
GOALS = {WHOLE: 0.8, "repository": 0.4, "tools": 0.6}


def measure(folder, rounds):
    with large_sandbox(folder / "sandbox") as sandbox:
        sides = {"qob": lambda user: install_by_qob(user).seconds, "hand": lambda user: install_by_hand(sandbox, user)}
        runs, results = {side: [] for side in sides}, {}
        for number in range(rounds):
            for side in sorted(sides, reverse=number % 2):
                # Neither side pays for writing out what the other has left in the cache.
                os.sync()
                with LinuxUser(folder / f"{side}-{number}", sandbox.environment()) as user:
                    seconds = sides[side](user)
                    runs[side].append(seconds | {WHOLE: sum(seconds.values())})
                    results[side] = installed_files(sandbox, user)
            assert results["qob"] == results["hand"], "the two sides did not install the same files"
    files = results["qob"]
    yield f"  {len(files)} files of {sum(files.values()) / 1e6:.0f} MB, medians of {rounds} rounds"
    yield from comparison(medians(runs["qob"]), medians(runs["hand"]))


def installed_files(sandbox, user):
    """The sizes of the files in the work tree and in the tools' folders."""
    folders = [checkout(user), *(user.tools / name for name in sandbox.tools)]
    files = (path for folder in folders for path in folder.rglob("*") if path.is_file() and ".git" not in path.parts)
    return {file.relative_to(user.base): file.stat().st_size for file in files}


def comparison(qob, by_hand):
    yield row("", "qob", "by hand", "ratio")
    for phase, seconds in qob.items():
        if phase in by_hand:
            ratio = seconds / by_hand[phase]
            note = verdict(ratio, GOALS[phase]) if phase in GOALS else ""
            yield row(phase, f"{seconds:.2f} s", f"{by_hand[phase]:.2f} s", f"{ratio:.2f}", note=note)
        else:
            yield row(phase, f"{seconds:.2f} s")
