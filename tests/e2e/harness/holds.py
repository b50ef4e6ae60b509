"""Stops a run at one moment, inside a program that it starts, until the test lets it go on."""

import shutil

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


class Hold:
    def __init__(self, user):
        self._user = user
        self._folder = user.work / "hold"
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
