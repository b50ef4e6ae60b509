"""A PID namespace of the test's own, with mounts of its own. A run's mark names the namespace of its run, so what is
killed and swept there stays there, and what the test mounts there, such as another /dev/shm, reaches no test beside
it."""

import contextlib
import os
from pathlib import Path

from .waiting import wait_until

UNSHARE = ("unshare", "-pf", "--mount-proc", "--kill-child")


def parent_of(process):
    stat = (Path("/proc") / str(process) / "stat").read_text()
    return int(stat.rpartition(")")[2].split()[1])


def children_of(process):
    for folder in Path("/proc").iterdir():
        with contextlib.suppress(OSError, ValueError):  # Ended meanwhile, or no process.
            if parent_of(folder.name) == process:
                yield int(folder.name)


class Namespace:
    """Its first program runs `script` as root with the arguments `arguments`, then stays, since the namespace ends
    with it. It is started with the environment of `user` and `environment`, but not as that user."""

    def __init__(self, user, script="", *arguments, environment=None):
        command = (*UNSHARE, "sh", "-c", f"{script}\nexec sleep 600", "sh", *arguments)
        self.starter = user.start(*command, environment=environment, launcher=())
        self.first = wait_until(lambda: next(children_of(self.starter.pid), None))
        wait_until(lambda: Path(f"/proc/{self.first}/cmdline").read_bytes().startswith(b"sleep\0"))
        self.inode = os.stat(f"/proc/{self.first}/ns/pid").st_ino

    def command(self, user, *command):
        """The command, to be run there as `user`."""
        return ("nsenter", f"--target={self.first}", "--pid", "--mount", *user.launcher, *command)

    def start(self, user, *command, **options):
        return user.start(*self.command(user, *command), launcher=(), **options)

    def run(self, user, *command, **options):
        return self.start(user, *command, **options).finish()

    def started_below(self, starter):
        """The program that `starter`, started by `start`, runs in the namespace."""
        return wait_until(lambda: next(children_of(starter.pid), None))
