"""Programs that stop as they start, for as long as a test needs: a moment that a test aims at is held, not raced."""

import shlex
import shutil
from pathlib import Path

from .waiting import PATIENCE

# Stands before a program on the PATH. Held, it has nothing left to do but be ended with the run that started it.
HOLDER = """\
#!/bin/sh
case "$*" in
    *{text}*) : >{reached} && exec sleep {seconds} ;;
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

    def release(self):
        """Lets the starts that come from now on go by. Those that are held stay so."""
        self._holder.unlink()
