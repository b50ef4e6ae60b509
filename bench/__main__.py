"""Measures qob and prints the medians beside their goals. Other work on the machine spoils the figures."""

import argparse
import contextlib
import io
import os
import tempfile
from pathlib import Path

from . import installation, memory, start_up, together, window

BENCHMARKS = {
    "install": installation.measure,
    "memory": memory.measure,
    "start": start_up.measure,
    "together": together.measure,
    "window": window.measure,
}


def parse_arguments():
    parser = argparse.ArgumentParser(prog="scripts/bench", description=__doc__)
    parser.add_argument("names", nargs="*", metavar="NAME", help=f"{', '.join(BENCHMARKS)}; without one, all")
    parser.add_argument("--rounds", type=int, default=5, help="how often each is timed (default: %(default)s)")
    arguments = parser.parse_args()
    if unknown := [name for name in arguments.names if name not in BENCHMARKS]:
        parser.error(f"there is no benchmark {unknown[0]!r}")
    if arguments.rounds < 1:
        parser.error("it takes at least one round")
    return arguments


def main():
    arguments = parse_arguments()
    # Nothing is removed before the end: a file system that has just freed many files is slow to make new ones.
    with tempfile.TemporaryDirectory(prefix="qob-bench-") as folder:
        for name in dict.fromkeys(arguments.names or BENCHMARKS):
            print(f"\n{name} (load {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores)", flush=True)
            # The harness prints the output of every program.
            with contextlib.redirect_stdout(io.StringIO()):
                lines = list(BENCHMARKS[name](Path(folder, name), arguments.rounds))
            print(*lines, sep="\n", flush=True)


main()
