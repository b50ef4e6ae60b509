"""When each step of one run began and ended, as the user saw it and as its work ran, so that the overlaps show."""

import stat
from pathlib import Path

from sandbox.tools import LINUX

from .by_hand import checkout
from .report import row

# The programs that qob starts, by what their command lines hold. The checks start more, but this one lasts longest.
CHILDREN = {
    "venv check (python -m venv probe)": "-m\0venv\0probe",
    "environment (python -m venv)": "-m\0venv\0/",
    "packages (pip install)": "-m\0pip\0install",
}


def fetches(sandbox):
    """The requests of the fetches, by what their paths hold."""
    archives = tuple(tool.file_name(LINUX) for tool in sandbox.tools.values())
    return {"repository fetch (git requests)": (".git/",), "tool downloads (requests)": archives}


def writings(user, sandbox):
    """The files that qob itself has open for a step, by the folders that they lie in: after its last request a step
    still writes out what it fetched."""
    tools = (user.dist, *(user.tools / name for name in sandbox.tools))
    return {"checkout (files open)": (checkout(user).parent,), "tools (files open)": tools}


class Timeline:
    """Filled by looking at the run again and again."""

    def __init__(self, start, user, sandbox):
        self._start, self._spans = start, {}
        self._writings = {
            label: tuple(f"{folder}/" for folder in folders) for label, folders in writings(user, sandbox).items()
        }
        # The sandbox serves every round, and what came before this run is no part of it.
        self._counts = {marks: count_of(sandbox, marks) for marks in fetches(sandbox).values()}

    def look(self, now, pid, sandbox):
        commands = descendant_commands(pid)
        seen = {label for label, mark in CHILDREN.items() if any(mark in command for command in commands)}
        seen |= {label for label, marks in fetches(sandbox).items() if self._new_requests(sandbox, marks)}
        files = open_files(pid)
        seen |= {label for label, folders in self._writings.items() if any(file.startswith(folders) for file in files)}
        for label in seen:
            first, _ = self._spans.get(label, (now, now))
            self._spans[label] = (first, now)

    def add(self, label, first, last):
        self._spans[label] = (first, last)

    def seconds(self, *labels):
        """From the first beginning of the spans to their last end."""
        spans = [self._spans[label] for label in labels if label in self._spans]
        assert spans, f"the run showed nothing of {' or '.join(labels)}"
        return max(last for _, last in spans) - min(first for first, _ in spans)

    def lines(self):
        yield "  timeline of the last round, in seconds from the start:"
        for label, (first, last) in sorted(self._spans.items(), key=lambda span: span[1]):
            begin, end = first - self._start, last - self._start
            yield row(label, f"{begin:.2f}", f"{end:.2f}", note=bar(begin, end))

    def _new_requests(self, sandbox, marks):
        count = count_of(sandbox, marks)
        grew = count > self._counts[marks]
        self._counts[marks] = count
        return grew


def count_of(sandbox, marks):
    return sum(any(mark in request.target for mark in marks) for request in sandbox.requests())


def open_files(pid):
    """The files that `pid` has open, without the folders: it holds the folders that it works in as its claim."""
    try:
        descriptors = list(Path(f"/proc/{pid}/fd").iterdir())
    except (FileNotFoundError, ProcessLookupError):
        return []
    files = []
    for descriptor in descriptors:
        try:
            if stat.S_ISREG(descriptor.stat().st_mode):
                files.append(str(descriptor.readlink()))
        except (FileNotFoundError, ProcessLookupError):
            continue
    return files


def bar(begin, end, per_second=8):
    return " " * round(begin * per_second) + "=" * max(1, round((end - begin) * per_second))


def descendant_commands(pid):
    """The command lines of the processes below `pid`, with their arguments apart by NUL."""
    parents, commands = {}, {}
    for folder in Path("/proc").iterdir():
        if folder.name.isdigit():
            try:
                stat = (folder / "stat").read_text()
                commands[int(folder.name)] = (folder / "cmdline").read_text()
            except (FileNotFoundError, ProcessLookupError, PermissionError):
                continue
            parents[int(folder.name)] = int(stat[stat.rindex(")") + 2 :].split()[1])
    below, found = {pid}, []
    for child in sorted(parents):
        chain, ancestor = [], child
        while ancestor in parents and ancestor not in below and ancestor > 1:
            chain.append(ancestor)
            ancestor = parents[ancestor]
        if ancestor in below:
            below.update(chain)
            found += [commands[member] for member in chain]
    return found
