"""Plays the page's part against the desktop face, without a window."""

import itertools
import json

from .process import CONVERSATION
from .waiting import wait_until


class CommandFailed(Exception):
    """Its text is what the page would receive."""


class Call:
    """A command that was sent, and whose reply may still be on its way."""

    def __init__(self, wait_for_reply):
        self._wait_for_reply = wait_for_reply

    def result(self):
        reply = self._wait_for_reply()
        if "error" in reply:
            raise CommandFailed(reply["error"])
        return reply["value"]

    def error(self):
        reply = self._wait_for_reply()
        assert "error" in reply, f"the command did not fail, but replied {reply['value']!r}"
        return reply["error"]


class Desktop:
    """`executable` is what the commands take for their own program; it need only exist when they start it."""

    def __init__(self, user, config=None, do_not_track=False, executable=None, **options):
        self.user = user
        self._ids = itertools.count(1)
        self._messages = []
        self._read_up_to = 0
        self._forgotten = 0
        self._process = user.start(
            user.probe_executable("desktop"),
            executable or user.build / f"qob{user.program_suffix}",
            *(["--config", config] if config else []),
            *(["--do-not-track"] if do_not_track else []),
            input=CONVERSATION,
            **options,
        )
        # Once this is answered, the start-up has done its file work.
        self.invoke("is_installing")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        """Does what closing the window does. A sanitizer's report fails the test here."""
        self._process.end_input()
        outcome = self._process.finish().check()
        assert "Sanitizer" not in outcome.stderr
        return outcome

    def begin(self, command, /, **arguments):
        id = next(self._ids)
        request = {"id": id, "command": command, "args": arguments}
        self._process.send(json.dumps(request, default=self.user.host_path) + "\n")
        return Call(lambda: self._wait_for(lambda message: message.get("id") == id, f"reply to {command}"))

    def invoke(self, command, /, **arguments):
        return self.begin(command, **arguments).result()

    def error_of(self, command, /, **arguments):
        return self.begin(command, **arguments).error()

    @property
    def events(self):
        """Names and payloads, in their order."""
        return [(each["event"], each["payload"]) for each in self._received()[self._forgotten :] if "event" in each]

    def forget_events(self):
        self._forgotten = len(self._received())

    def payloads(self, event):
        return [payload for name, payload in self.events if name == event]

    @property
    def progress(self):
        return self.payloads("installation-progress")

    @property
    def stages(self):
        """The stages that the progress has gone through."""
        return [stage for stage, _ in itertools.groupby(payload["stage"] for payload in self.progress)]

    def log(self, level=None):
        """The lines of the log that the page shows."""
        return [line["message"] for line in self.payloads("log-message") if level in (None, line["level"])]

    def records(self):
        """What would be in the log file."""
        return self._process.stderr()

    def wait_for_record(self, text):
        """Until a record that holds `text` has come, which may be after the reply to a command that logged it: the
        records come through standard error, the replies through standard output."""
        wait_until(lambda: text in self.records(), self.records)

    def wait_for_event(self, event, condition=lambda payload: True, /, **fields):
        """The first payload of `event` that has these fields and meets the condition."""

        def fits(message):
            payload = message.get("payload")
            return message.get("event") == event and fields.items() <= payload.items() and condition(payload)

        return self._wait_for(fits, f"{event} with {fields}", self._forgotten)["payload"]

    def wait_for_end_of_installation(self):
        """The last progress event of a run, whether that succeeded or not."""
        return self.wait_for_event("installation-progress", lambda payload: payload["stage"] in ("complete", "error"))

    def _received(self):
        lines, _, _ = self._process.stdout()[self._read_up_to :].rpartition("\n")
        if lines:
            self._read_up_to += len(lines) + 1
            self._messages += (json.loads(line) for line in lines.split("\n") if line.startswith("{"))
        return self._messages

    def _wait_for(self, fits, what, start=0):
        def find():
            return next(filter(fits, self._received()[start:]), None)

        def complaint():
            return f"no {what}:\n{self._process.output()}"

        wait_until(lambda: find() or not self._process.is_running(), complaint)
        assert find(), complaint()
        return find()
