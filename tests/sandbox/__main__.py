"""Serves the sandbox until it is interrupted or terminated, and gives the shell lines that point qob at it."""

import argparse
import shlex
import signal
import tempfile
from dataclasses import replace
from pathlib import Path

from . import Sandbox, Throttle

MEGABYTE = 1_000_000
STOP_SIGNALS = {signal.SIGINT, signal.SIGTERM, signal.SIGHUP}


def parse_arguments():
    parser = argparse.ArgumentParser(prog="python3 -m sandbox", description=__doc__)
    parser.add_argument("--https", action="store_true", help="serve HTTPS under an authority of its own")
    parser.add_argument(
        "--environment", type=Path, help="write the lines to this file, which appears once all is ready"
    )
    parser.add_argument("--first-port", type=int, help="serve on four ports from this one on, not on any free ones")
    parser.add_argument("--tool-size", type=float, default=0, metavar="MB", help="pad the Linux tools to this size")
    parser.add_argument("--rate", type=float, metavar="MB", help="send no more than this in a second")
    parser.add_argument("--stand-ins", type=Path, help="the folder of the Windows stand-in programs")
    return parser.parse_args()


def announce(environment, file):
    lines = "".join(f"export {name}={shlex.quote(str(value))}\n" for name, value in environment.items())
    if file:
        unfinished = file.with_name(f"{file.name}.part")
        unfinished.write_text(lines)
        unfinished.replace(file)
    else:
        print(lines, end="", flush=True)


def main():
    arguments = parse_arguments()
    # Before any thread starts, so that all inherit the mask and the signals wait for sigwait.
    signal.pthread_sigmask(signal.SIG_BLOCK, STOP_SIGNALS)
    with tempfile.TemporaryDirectory(prefix="qob-sandbox-") as folder:
        with Sandbox(Path(folder), arguments.https, arguments.stand_ins, arguments.first_port) as sandbox:
            ballast = int(arguments.tool_size * MEGABYTE)
            sandbox.add_tools(*(replace(tool, ballast=ballast) for tool in sandbox.tools.values()))
            if arguments.rate:
                sandbox.inject("", Throttle(int(arguments.rate * MEGABYTE)))
            announce(sandbox.environment(), arguments.environment)
            signal.sigwait(STOP_SIGNALS)


main()
