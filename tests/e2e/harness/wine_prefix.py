"""A Windows machine for one test: a quick copy of a Wine prefix that is made once and never used itself."""

import fcntl
import functools
import os
import shutil
import subprocess
from pathlib import Path

from .places import CHECKOUT

WINE = CHECKOUT / "scripts/wine"
# Wine rewrites these. The rest of a prefix is some 700 MB of programs, which every copy links to.
WRITTEN_SUFFIXES = {"", ".reg", ".ini", ".log"}


def copy_prefix(destination):
    def link_or_copy(source, target):
        (shutil.copy2 if Path(source).suffix in WRITTEN_SUFFIXES else os.symlink)(source, target)

    # The file "wineserver" names the folder of the original's socket.
    ignore = shutil.ignore_patterns("wineserver")
    shutil.copytree(pristine_prefix(), destination, symlinks=True, ignore=ignore, copy_function=link_or_copy)


def stop_prefix(prefix, environment):
    """Ends the programs of this one prefix, and waits until its registry is on the disk."""
    for option in ("--kill", "--wait"):
        subprocess.run(["wineserver", option], env={**environment, "WINEPREFIX": str(prefix)}, capture_output=True)


@functools.cache
def pristine_prefix():
    describe = 'source scripts/lib/places.sh && echo "$cache/pristine-$(WINEDEBUG=-all wine --version | cut -d" " -f1)"'
    folder = Path(subprocess.check_output(["bash", "-c", describe], cwd=CHECKOUT, text=True).strip())
    prefix, finished = folder / "prefix", folder / "finished"
    folder.mkdir(parents=True, exist_ok=True)
    with open(folder / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not finished.exists():
            shutil.rmtree(prefix, ignore_errors=True)
            environment = {"PATH": os.defpath, "HOME": str(folder), "QOB_WINE_PREFIX": str(prefix)}
            subprocess.run([WINE, "cmd", "/c", "exit"], env=environment, stdin=subprocess.DEVNULL, check=True)
            stop_prefix(prefix, environment)
            finished.touch()
    return prefix


def is_stillborn(process):
    """Whether the process (an id) is one that Wine gave up as it was born, and which never ran.

    Wine makes a process in its server first, and then the Unix process that runs it. When the job of the process ends
    in between, as it does when its parent is killed then, the server ends the process that it knows, and the Unix one
    waits for ever for the server before it has loaded a single Windows module: unknown to the server by its Unix id,
    it is beyond even `wineserver --kill`, and it keeps the output of its parent open. Windows makes a process whole,
    inside its job, and ends it with the job.
    """
    try:
        memory = Path(f"/proc/{process}/maps").read_text()
    except OSError:
        return False  # Ended meanwhile.
    return "/ntdll.so" in memory and "/ntdll.dll" not in memory
