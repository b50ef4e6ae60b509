"""Runs that are told to end: none of the programs that they started runs on after them."""

import signal
import uuid
from pathlib import Path

import pytest

from harness import wait_until
from sandbox import Stall


def programs_of_the_run(mark):
    """The command lines of the living processes that got `mark` in their environment."""
    found = []
    for process in Path("/proc").iterdir():
        try:
            if f"QOB_RUN_MARK={mark}".encode() in (process / "environ").read_bytes().split(b"\0"):
                found.append((process / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace"))
        except OSError:
            pass  # Ended meanwhile, or no process.
    return found


@pytest.mark.parametrize("ending", [signal.SIGTERM, signal.SIGINT], ids=["SIGTERM", "SIGINT"])
@pytest.mark.parametrize("step", ["ensurepip", "pip"])
def test_the_python_step_ends_with_the_run(user, sandbox, ending, step):
    sandbox.keep_tools("compiler")
    sandbox.inject("/pypi/orvik-core/", Stall(in_body=True))
    mark = uuid.uuid4().hex
    run = user.start(user.executable, "install", "-i", "v5.4.1", environment={"QOB_RUN_MARK": mark})
    if step == "pip":
        sandbox.wait_for_request("/pypi/orvik-core/")
    else:
        # The pip that ensurepip starts inside the new environment, three generations below qob.
        wait_until(lambda: any("runpy" in line for line in programs_of_the_run(mark)))

    run.signal(ending)

    assert run.finish().code == -ending
    assert programs_of_the_run(mark) == []
