"""Runs that are told to end: none of the programs that they started runs on after them."""

import signal
import uuid
from pathlib import Path

import pytest

from harness import wait_until
from sandbox import Stall


def living(holding, text):
    """The command lines of the processes whose file `holding` in /proc holds `text`."""
    found = []
    for process in Path("/proc").iterdir():
        try:
            if text.encode() in (process / holding).read_bytes():
                found.append((process / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace"))
        except OSError:
            pass  # Ended meanwhile, or no process.
    return found


def programs_of_the_run(mark):
    return living("environ", f"QOB_RUN_MARK={mark}")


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


def test_an_interrupt_ends_the_children_of_the_children_and_waits_for_them(any_user):
    marker = any_user.work / f"running-{uuid.uuid4().hex}"
    marker.write_text("")
    holder = any_user.start(any_user.probe_executable("child"), "hold", any_user.host_path(marker), "2")
    holder.wait_for(">")
    wait_until(lambda: len(living("cmdline", marker.name)) == 3)

    # Under Wine an interrupt is the console's Ctrl-C event.
    holder.signal(signal.SIGINT if any_user.is_windows else signal.SIGTERM)

    try:
        holder.finish()
        assert living("cmdline", marker.name) == []
    finally:
        marker.unlink()
