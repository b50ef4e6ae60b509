"""A program whose output goes into pipes."""

import contextlib
import os
import shlex
import signal
import subprocess
import threading
from dataclasses import dataclass
from pathlib import Path

from .waiting import PATIENCE, wait_until
from .wine_prefix import is_stillborn

# As `input`: keeps standard input open, for `send`.
CONVERSATION = object()


@dataclass(frozen=True)
class Outcome:
    code: int  # Negative for the signal that ended the program.
    stdout: str
    stderr: str

    @property
    def output(self):
        return self.stdout + self.stderr

    def check(self, code=0):
        assert self.code == code, f"exit code {self.code} instead of {code}:\n{self.output}"
        return self


class Pipe(threading.Thread):
    """Collects what arrives, so that the program never blocks on a full pipe."""

    def __init__(self, stream):
        super().__init__(daemon=True)
        self._stream = stream
        self._data = bytearray()
        self.start()

    def run(self):
        with self._stream:
            while piece := self._stream.read1():
                self._data += piece

    def text(self):
        return bytes(self._data).decode(errors="replace").replace("\r\n", "\n")


class Process:
    def __init__(self, command, directory, environment, input, session=True):
        self._command = shlex.join(command)
        # A session of its own has no terminal to prompt on, and can be ended with all its children. Without one, the
        # program shares the test's process group, and ends as it is killed.
        self._child = subprocess.Popen(
            command,
            cwd=directory,
            env=environment,
            stdin=subprocess.DEVNULL if input is None else subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            start_new_session=session,
        )
        self.pid = self._child.pid
        self._pipe_names = [
            os.readlink(f"/proc/self/fd/{stream.fileno()}") for stream in (self._child.stdout, self._child.stderr)
        ]
        self._pipes = [Pipe(self._child.stdout), Pipe(self._child.stderr)]
        if isinstance(input, str):
            self.send(input)
            self.end_input()

    def send(self, text):
        with contextlib.suppress(BrokenPipeError):
            self._child.stdin.write(text.encode())
            self._child.stdin.flush()

    def end_input(self):
        with contextlib.suppress(BrokenPipeError):
            self._child.stdin.close()

    def stdout(self):
        return self._pipes[0].text()

    def stderr(self):
        return self._pipes[1].text()

    def is_running(self):
        return self._child.poll() is None or self._pipes[0].is_alive()

    def output(self):
        return "".join(pipe.text() for pipe in self._pipes)

    def wait_for(self, text):
        wait_until(lambda: text in self.output() or not self._is_writing(), self.output)
        assert text in self.output(), f"the program ended without printing {text!r}:\n{self.output()}"

    def interrupt(self):
        """Does what Ctrl-C does."""
        os.killpg(self.pid, signal.SIGINT)

    def signal(self, number):
        """Sends `number` to the program alone, as `kill` does in a shell."""
        os.kill(self.pid, number)

    def kill(self):
        if self._child.poll() is None or self._is_writing():
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.pid, signal.SIGKILL)
        self._child.wait()

    def end_code(self):
        """Waits for the program alone, not for whatever else holds its output."""
        return self._child.wait(PATIENCE)

    def finish(self):
        try:
            for pipe in self._pipes:
                pipe.join(PATIENCE / 2)
            self._child.wait(PATIENCE / 2)
        finally:
            # pytest shows this for the tests that fail.
            print(f"$ {self._command}\n{self.output()}[exit code {self._child.returncode}]")
        assert not self._is_writing(), f"these still hold the program's output open:\n{self._writers()}"
        return Outcome(self._child.returncode, *(pipe.text() for pipe in self._pipes))

    def _is_writing(self):
        return any(pipe.is_alive() for pipe in self._pipes)

    def writers(self):
        """The other processes that hold the program's output pipes, by their ids, with their command lines."""
        found = {}
        for folder in Path("/proc").iterdir():
            if not folder.name.isdigit() or int(folder.name) == os.getpid():
                continue
            with contextlib.suppress(OSError):  # Ended meanwhile.
                if any(os.readlink(entry) in self._pipe_names for entry in (folder / "fd").iterdir()):
                    command = (folder / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
                    found[int(folder.name)] = command
        return found

    def _writers(self):
        return "\n".join(
            f"{process}: {command}{' (born dead under Wine)' if is_stillborn(process) else ''}"
            for process, command in self.writers().items()
        )
