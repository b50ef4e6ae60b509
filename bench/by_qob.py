"""`qob install` with its default settings, watched from outside."""

import re
import time
from dataclasses import dataclass
from pathlib import Path

from .timeline import Timeline

# The lines with which each phase begins and ends.
PHASES = {
    "Python checks": ("Running python sanity check", "Your Python meets the requirements"),
    "repository": ("Cloning QEV-ORVIK", "Downloading tools to"),
    "tools": ("Downloading tools to", "Downloaded the tools listed in"),
    "Python environment": ("Downloaded the tools listed in", "Python environment installed"),
}
# The signs of each phase's own work in the timeline.
WORK = {
    "Python checks": ("Python checks (shown)",),
    "repository": ("repository fetch (git requests)", "checkout (files open)"),
    "tools": ("tool downloads (requests)", "tools (files open)"),
    "Python environment": ("environment (python -m venv)", "packages (pip install)"),
}
LOOK_EVERY = 0.01


@dataclass(frozen=True)
class Watched:
    seconds: dict  # Of each phase, as the user waits for it.
    work: dict  # Of each phase, from its beginning to its end.
    peak_memory: int  # Bytes, of qob without the programs that it starts.
    timeline: Timeline


def install_by_qob(user, sandbox):
    awaited = {line for lines in PHASES.values() for line in lines}
    seen_at, peak = {}, 0
    start = time.perf_counter()
    timeline = Timeline(start, user, sandbox)
    process = user.start(user.executable, "install")
    while process.is_running():
        time.sleep(LOOK_EVERY)
        peak = max(peak, peak_memory(process.pid))
        output, now = process.output(), time.perf_counter()
        seen_at |= {line: now for line in awaited - seen_at.keys() if line in output}
        timeline.look(now, process.pid, sandbox)
    whole = time.perf_counter() - start
    process.finish().check()
    seconds = {phase: seen_at[last] - seen_at[first] for phase, (first, last) in PHASES.items()}
    for phase, (first, last) in PHASES.items():
        timeline.add(f"{phase} (shown)", seen_at[first], seen_at[last])
    timeline.add("the whole run", start, start + whole)
    work = {phase: timeline.seconds(*labels) for phase, labels in WORK.items()}
    return Watched(seconds | {"everything else": whole - sum(seconds.values())}, work, peak, timeline)


def peak_memory(pid):
    """The kernel's high-water mark so far, or 0 once the process has ended."""
    try:
        mark = re.search(r"VmHWM:\s*(\d+) kB", Path(f"/proc/{pid}/status").read_text())
    except (FileNotFoundError, ProcessLookupError):
        return 0
    return int(mark[1]) * 1024 if mark else 0
