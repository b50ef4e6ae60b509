"""Programs that stop as they start, or at one moment of their work, for as long as a test needs: a moment that a test
aims at is held, not raced."""

import importlib.util
import os
import shlex
import shutil
import sys
from pathlib import Path

from .waiting import PATIENCE

# Stands before a program on the PATH. Held, it has nothing left to do but be ended with the run that started it.
HOLDER = """\
#!/bin/sh
case "$*" in
    *{text}*) printf %s "$TMPDIR" >{reached} && exec sleep {seconds} ;;
esac
exec {program} "$@"
"""


class Hold:
    """Holds each start of the program `name` whose arguments contain `text`, until the hold is released.

    The holder comes first on a Linux user's PATH, and the folder of the program that it holds next: a program that
    puts its own folder first finds it there already, and leaves the order as it is.
    """

    def __init__(self, user, name, text):
        folder = user.root / "held"
        others = [entry for entry in user.environment["PATH"].split(":") if entry != str(folder)]
        # Else one that was built here, such as qob itself.
        program = Path(shutil.which(name, path=":".join([*others, str(user.build)])))
        self._holder, self._reached = folder / name, folder / f"{name}.reached"
        folder.mkdir(exist_ok=True)
        self._holder.write_text(
            HOLDER.format(
                text=shlex.quote(text),
                reached=shlex.quote(str(self._reached)),
                seconds=2 * PATIENCE,
                program=shlex.quote(str(program)),
            )
        )
        self._holder.chmod(0o755)
        user.environment["PATH"] = ":".join(dict.fromkeys([str(folder), str(program.parent), *others]))

    def reached(self):
        return self._reached.exists()

    def temporary_folder(self):
        """The temporary folder that the program held first was given."""
        return Path(self._reached.read_text())

    def release(self):
        """Lets the starts that come from now on go by. Those that are held stay so."""
        self._holder.unlink()


class ImportHold:
    """Holds each Python of a Linux user that imports the standard module `module`, until the hold is released.

    The compiled code of the module is where the user's Pythons look for it: in a folder of the user's, which takes
    the place of the `__pycache__` folders and reaches even the Pythons that a new environment starts with a clean
    environment. Made a pipe that is kept open and never written, it has them wait in their reading.
    """

    def __init__(self, user, module):
        folder = user.root / "compiled"
        source = Path(importlib.util.find_spec(module).origin)
        self._pipe = folder.joinpath(*source.parent.parts[1:], f"{source.stem}.{sys.implementation.cache_tag}.pyc")
        self._pipe.parent.mkdir(parents=True, exist_ok=True)
        os.mkfifo(self._pipe)
        # Read and write: no Python waits for a writer to come, and none ever reads the end of the file.
        self._held_open = os.open(self._pipe, os.O_RDWR)
        user.environment["PYTHONPYCACHEPREFIX"] = folder

    def holds(self, process):
        """Whether the process (an id) has been held."""
        try:
            return any(os.readlink(entry) == str(self._pipe) for entry in Path(f"/proc/{process}/fd").iterdir())
        except OSError:
            return False  # Ended meanwhile.

    def release(self):
        """Lets the imports that come from now on go by. Those that are held stay so."""
        self._pipe.unlink()
        os.close(self._held_open)


# Loaded by each Python of the run. The first whose command line holds $HOLD_IN waits as it opens $HOLD_AT.
HOLDING_SITE = """\
import os, pathlib, sys, time

def hold(event, arguments):
    mark = pathlib.Path(os.environ["HOLD_MARK"])
    if event != "open" or not str(arguments[0]).endswith(os.environ["HOLD_AT"]):
        return
    if os.environ["HOLD_IN"] not in " ".join(sys.argv) or mark.with_suffix(".done").exists():
        return
    mark.write_text("")
    while mark.exists():
        time.sleep(0.05)
    mark.with_suffix(".done").write_text("")

sys.addaudithook(hold)
"""

# Stands in for qob beside a copy of it: its first call waits, then each runs the copy.
HOLDING_PROGRAM = """\
#!/bin/sh
if [ ! -e '{mark}.done' ]; then
    : >'{mark}'
    while [ -e '{mark}' ]; do sleep 0.05; done
    : >'{mark}.done'
fi
exec '{real}' "$@"
"""


class Pause:
    """Stops a run at one moment, inside a program that it starts, until the test lets it go on."""

    def __init__(self, user):
        self._user = user
        self._folder = user.work / "pause"
        self._folder.mkdir()
        self.mark = self._folder / "held"

    def in_python(self, opened, command_line):
        """The environment in which the run's Python whose command line holds `command_line` waits as it opens a
        file whose path ends in `opened`."""
        (self._folder / "sitecustomize.py").write_text(HOLDING_SITE)
        return {
            "PYTHONPATH": str(self._folder),
            "HOLD_MARK": str(self.mark),
            "HOLD_AT": opened,
            "HOLD_IN": command_line,
        }

    def in_qob(self, executable):
        """A copy of `executable` to start instead, which finds on PATH a qob that waits before it runs the copy: qob
        puts its own folder first there."""
        copy = shutil.copy(executable, self._folder / "held-qob")
        program = self._folder / "qob"
        program.write_text(HOLDING_PROGRAM.format(mark=self.mark, real=copy))
        program.chmod(0o755)
        return copy

    def reached(self):
        return self.mark.exists()

    def release(self):
        self.mark.unlink()
