"""qob's own peak memory in an installation. It hardly varies, so each case runs once."""

from harness import LinuxUser

from .by_qob import install_by_qob
from .distribution import huge_tool, large_sandbox
from .report import MEGABYTE, row, verdict

GOAL = 150


def measure(folder, _rounds):
    cases = {"peak of an installation": [], "with a 1 GB tool archive too": [huge_tool(1000)]}
    for number, (label, more_tools) in enumerate(cases.items()):
        with large_sandbox(folder / f"sandbox-{number}", *more_tools) as sandbox:
            with LinuxUser(folder / f"user-{number}", sandbox.environment()) as user:
                peak = install_by_qob(user).peak_memory / MEGABYTE
                assert all((user.tools / name).is_dir() for name in sandbox.tools), "a tool was left out"
        yield row(label, f"{peak:.0f} MB", note=verdict(peak, GOAL, " MB"))
