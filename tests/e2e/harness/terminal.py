"""A program on a pseudo-terminal, seen as its user sees it."""

import contextlib
import os
import select
import signal
import termios

import pexpect
import pyte

from .waiting import wait_until


class Key:
    UP, DOWN, RIGHT, LEFT = "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D"
    ENTER, SPACE, TAB, ESCAPE, BACKSPACE = "\r", " ", "\t", "\x1b", "\x7f"
    CTRL_C, CTRL_D = "\x03", "\x04"


# Input, output and local modes; the control modes describe the line, which no program changes.
MODE_FIELDS = (0, 1, 3)


class Terminal:
    def __init__(self, command, directory, environment, rows=40, columns=120):
        self._screen = pyte.HistoryScreen(columns, rows, history=100_000)
        self._stream = pyte.ByteStream(self._screen)
        self._ended = False
        self.raw_output = b""
        self._child = pexpect.spawn(
            command[0],
            command[1:],
            cwd=directory,
            env={"TERM": "xterm-256color", **environment},
            dimensions=(rows, columns),
        )
        self._child.delaybeforesend = None
        self._screen.write_process_input = self._child.send

    def screen(self):
        """The text that is visible now."""
        return self._text_of(self._screen.buffer[row] for row in range(self._screen.lines))

    def transcript(self):
        """The same, below all that has scrolled away."""
        return "\n".join(filter(None, [self._text_of(self._screen.history.top), self.screen()]))

    def wait_for(self, text):
        """Waits until `text` stands in the transcript."""
        self.wait_until(lambda: text in self.transcript(), f"{text!r} never appeared")

    def wait_until(self, condition, complaint="the condition never held"):
        def describe():
            return f"{complaint}:\n{self.transcript()}"

        def is_settled():
            self._read()
            return condition() or self._ended

        wait_until(is_settled, describe)
        assert condition(), describe()

    def send(self, *keys):
        self._child.send("".join(keys))

    def answer(self, question, *keys):
        """Waits for `question`, then types `keys` and Enter."""
        self.wait_for(question)
        self.send(*keys, Key.ENTER)

    def finish(self):
        """Waits for the end and returns the exit code, negative for a signal."""
        self.wait_until(lambda: self._ended, "the program, or something that it started, still holds the terminal")
        self._child.wait()
        print(self.transcript())
        return self._child.exitstatus if self._child.signalstatus is None else -self._child.signalstatus

    def is_restored(self):
        """Whether the terminal has the modes of a new one, and shows its cursor."""
        self._read()
        current, new = termios.tcgetattr(self._child.child_fd), modes_of_a_new_terminal()
        return all(current[field] == new[field] for field in MODE_FIELDS) and not self._screen.cursor.hidden

    def kill(self):
        if self._child.isalive():
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self._child.pid, signal.SIGKILL)
        self._child.close(force=True)

    def _read(self):
        """Takes what has arrived. The program has ended once nothing holds the terminal's other end any more: only
        then is all that was written sure to have come through the kernel, which pexpect's reading does not wait for.
        """
        end = self._child.child_fd
        while not self._ended and select.select([end], [], [], 0)[0]:
            try:
                piece = os.read(end, 65536)
            except OSError:  # EIO: all is read, and nothing holds the other end.
                piece = b""
            self._ended = not piece
            self.raw_output += piece
            self._stream.feed(piece)

    def _text_of(self, lines):
        columns = range(self._screen.columns)
        return "\n".join("".join(line[column].data for column in columns).rstrip() for line in lines).rstrip()


def modes_of_a_new_terminal():
    ends = os.openpty()
    modes = termios.tcgetattr(ends[0])
    for end in ends:
        os.close(end)
    return modes
