"""Somebody with a new account, who runs programs and looks at what they left."""

import json
import os
from pathlib import Path, PurePath

from sandbox.tools import LINUX

from . import places
from .process import Process
from .snapshot import changes_outside, take_snapshot
from .terminal import Terminal

# All that is taken over from the machine's environment: no proxy, certificate or index of its own reaches a test.
INHERITED = ("ASAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS", "UBSAN_OPTIONS")


class User:
    """What both hosts share. Every path is this machine's; among arguments and variables it becomes the host's.

    A subclass sets `home`, `work` (where programs start), `temporary`, `base` (of the versions), `tools`, `dist`,
    `logs` and `app_settings`, and `run_records` where runs keep records. In an environment, the value None removes a
    variable.
    """

    run_records = ()

    def __init__(self, root, environment):
        self.root = root
        self.environment = {
            "PATH": "/usr/bin:/bin",
            "LANG": "C.UTF-8",
            "GIT_CONFIG_NOSYSTEM": "1",
            **{name: os.environ[name] for name in INHERITED if name in os.environ},
            **environment,
        }
        self._started = []
        self._snapshot = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        for program in self._started:
            program.kill()

    @property
    def executable(self):
        return places.built(self.build / f"qob{self.program_suffix}")

    def probe_executable(self, name):
        return places.built(self.build / "tests" / f"{name}_probe{self.program_suffix}")

    def qob(self, *arguments, **options):
        return self.run(self.executable, *arguments, **options)

    def probe(self, name, *arguments, **options):
        return self.run(self.probe_executable(name), *arguments, **options)

    def run(self, *command, **options):
        return self.start(*command, **options).finish()

    def start(self, *command, input=None, **options):
        """`launcher` replaces the user's own, such as () for a command that starts as root and becomes the user
        later."""
        return self._launch(Process, command, input=input, **options)

    def terminal(self, *command, **options):
        return self._launch(Terminal, command, **options)

    @property
    def installations_file(self):
        return self.tools / "qob_orvik.json"

    def installations(self):
        """The entries of the installations file; none when it is missing."""
        file = self.installations_file
        return json.loads(file.read_bytes())["orvikInstalled"] if file.exists() else []

    @property
    def installation_folders(self):
        """Where an installation with the default settings may write."""
        return [self.base, self.tools, self.dist, self.logs, self.work / "qob_config.toml", *self.run_records]

    def remember_files(self):
        """Makes `changes_outside` count from now, instead of from the start of the first program."""
        self._snapshot = take_snapshot(self.root)

    def changes_outside(self, allowed):
        return changes_outside(allowed, self._snapshot, take_snapshot(self.root))

    def _launch(self, kind, command, directory=None, environment=None, launcher=None, **options):
        if self._snapshot is None:
            self.remember_files()
        variables = {**self.environment, **(environment or {})}
        variables = {name: self._text_of(value) for name, value in variables.items() if value is not None}
        command = [*(self.launcher if launcher is None else launcher), *map(self._text_of, command)]
        self._started.append(kind(command, directory or self.work, variables, **options))
        return self._started[-1]

    def _text_of(self, value):
        return self.host_path(value) if isinstance(value, PurePath) else str(value)


class LinuxUser(User):
    is_windows = False
    platform = LINUX
    build = places.LINUX_BUILD
    program_suffix = ""
    launcher = ()

    def __init__(self, root, environment):
        self.home, self.work, self.temporary = root / "home", root / "work", root / "tmp"
        self.base = self.home / ".vantrel"
        self.tools, self.dist = self.base / "tools", self.base / "dist"
        self.logs = self.home / ".local/share/qob/logs"
        self.app_settings = self.home / ".config/qob/qob.json"
        self.run_records = [self.home / ".local/state/qob/runs"]
        for folder in (self.home, self.work, self.temporary):
            folder.mkdir(parents=True)
        super().__init__(root, {"HOME": self.home, "TMPDIR": self.temporary, "SHELL": "/bin/bash", **environment})

    def host_path(self, path):
        return str(path)

    def local_path(self, text):
        return self.work / text

    def record_run(self, mark):
        """Records that the run whose programs carry `mark` began, as it would itself, for the user who owns the home:
        in a folder for each start of the system."""
        boot = Path("/proc/sys/kernel/random/boot_id").read_text().strip()
        [records] = self.run_records
        owner = self.home.stat()
        folder = self.home
        for part in (records / boot).relative_to(self.home).parts:
            folder = folder / part
            folder.mkdir(mode=0o700, exist_ok=True)
            os.chown(folder, owner.st_uid, owner.st_gid)
        record = folder / mark
        record.touch(mode=0o600)
        os.chown(record, owner.st_uid, owner.st_gid)
