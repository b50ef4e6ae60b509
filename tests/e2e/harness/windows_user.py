"""The user of a Windows machine of their own, under Wine."""

import shutil
from pathlib import Path, PureWindowsPath

from sandbox.tools import WINDOWS

from . import places
from .user import User
from .wine_prefix import WINE, copy_prefix, stop_prefix

TERMINAL_SETTINGS = "AppData/Local/Packages/Microsoft.WindowsTerminal_8wekyb3d8bbwe/LocalState/settings.json"


class WindowsUser(User):
    is_windows = True
    platform = WINDOWS
    build = places.WINDOWS_BUILD
    program_suffix = ".exe"
    launcher = (str(WINE),)

    def __init__(self, folder, environment):
        self._prefix = folder / "prefix"
        copy_prefix(self._prefix)
        drive = self._prefix / "drive_c"
        self.home = next(profile for profile in (drive / "users").iterdir() if profile.name != "Public")
        self.work, self.temporary = drive / "work", self.home / "Temp"
        self.base, self.tools, self.dist = drive / "qev", drive / "Vantrel/tools", drive / "Vantrel/dist"
        self.logs = self.home / "AppData/Local/qob/logs"
        self.app_settings = self.home / "AppData/Roaming/qob/qob.json"
        self.work.mkdir()
        # Texts, not paths: these are for Wine itself.
        wine = {"QOB_WINE_PREFIX": str(self._prefix), "HOME": str(folder), "TMPDIR": str(folder)}
        super().__init__(drive, {**wine, **environment})

    def __exit__(self, *_):
        super().__exit__()
        stop_prefix(self._prefix, {name: self.environment[name] for name in ("PATH", "TMPDIR")})

    def host_path(self, path):
        """How a Windows program names `path`."""
        if path.is_relative_to(self.root):
            return str(PureWindowsPath("C:/", path.relative_to(self.root)))
        return str(PureWindowsPath("Z:" if path.is_absolute() else "", path))

    def local_path(self, text):
        """Where the file is that a Windows program calls `text`."""
        path = PureWindowsPath(text)
        start = {"C:": self.root, "Z:": Path("/"), "": self.work}[path.drive.upper()]
        return start.joinpath(*path.parts[1 if path.anchor else 0 :])

    def add_drive(self, letter):
        """Returns the folder that the programs started from now on see as that drive."""
        folder = self._prefix / f"drive_{letter}"
        folder.mkdir()
        (self._prefix / "dosdevices" / f"{letter}:").symlink_to(folder)
        return folder

    def add_windows_terminal(self):
        """Returns its settings file."""
        file = self.home / TERMINAL_SETTINGS
        file.parent.mkdir(parents=True)
        file.write_text("{}")
        return file

    def put_program(self, source, text):
        """Copies `source` to the Windows path `text`. Replace Wine's own programs only so: all prefixes share them."""
        target = self.local_path(text)
        target.parent.mkdir(parents=True, exist_ok=True)
        target.unlink(missing_ok=True)
        # Wine prefers its own program to any file of the same name unless it is told otherwise.
        overrides = self.environment.get("WINEDLLOVERRIDES")
        self.environment["WINEDLLOVERRIDES"] = ";".join(filter(None, [overrides, f"{target.name}=n,b"]))
        return shutil.copy(source, target)

    def registry_value(self, key, name):
        """The text of a registry value, or None."""
        answer = self.run("reg", "query", key, "/v", name)
        return answer.stdout.strip().splitlines()[-1].split(None, 2)[2] if answer.code == 0 else None
