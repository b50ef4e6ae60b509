"""qob's own peak memory in an installation that has a huge tool too. It hardly varies, so it is measured once."""

from harness import LinuxUser

from .by_qob import install_by_qob
from .distribution import huge_tool, large_sandbox
from .report import MEGABYTE, row, verdict

GOAL = 150


def measure(folder, _rounds):
    tool = huge_tool(1000)
    with large_sandbox(folder / "sandbox", tool) as sandbox, LinuxUser(folder / "user", sandbox.environment()) as user:
        peak = install_by_qob(user, sandbox).peak_memory
        assert (user.tools / tool.name / tool.version).is_dir(), "the huge tool was left out"
    yield memory_row("peak with a 1 GB tool archive", peak)


def memory_row(label, peak):
    return row(label, f"{peak / MEGABYTE:.0f} MB", note=verdict(peak / MEGABYTE, GOAL, " MB"))
