"""The programs that Wine lacks, played by tests/stand_ins."""

import shutil
from dataclasses import dataclass
from pathlib import PureWindowsPath

from . import places

POWERSHELL = r"C:\windows\system32\WindowsPowerShell\v1.0\powershell.exe"
ROBOCOPY = r"C:\windows\system32\robocopy.exe"
VERSIONS = {"git": "git version 2.43.0.windows.1", "python": "Python 3.11.9"}


@dataclass(frozen=True)
class Call:
    program: PureWindowsPath  # Without ".exe".
    arguments: list
    script: str  # Of PowerShell only.


class StandIns:
    """Gives a Windows user PowerShell and robocopy, and records the calls of every stand-in."""

    def __init__(self, user):
        self._user = user
        self._program = places.built(places.STAND_INS / "tool.exe")
        self._records = user.root.parent / "calls"
        self._records.mkdir()
        user.environment["STAND_IN_RECORDS"] = self._records
        for place in (POWERSHELL, ROBOCOPY):
            user.put_program(self._program, place)

    def put_on_path(self, *names):
        """For "git" and "python"."""
        self._user.environment["WINEPATH"] = r"C:\programs"
        for name in names:
            self._user.put_program(self._program, rf"C:\programs\{name}.exe")
            self._user.local_path(rf"C:\programs\{name}.version").write_text(VERSIONS[name] + "\n")

    def block_shell(self):
        """Puts before Wine's cmd.exe one that fails at whatever it is asked."""
        self._user.environment["WINEPATH"] = r"C:\programs"
        self._user.put_program(self._program, r"C:\programs\cmd.exe")

    def fail(self, text):
        """Makes each call fail whose command line or script holds `text`."""
        self._user.environment["STAND_IN_FAILS"] = text

    def hold(self, text):
        """Makes each call whose command line holds `text` wait before it acts, until it is ended with its caller."""
        self._user.environment["STAND_IN_HOLDS"] = text

    def calls(self, name=None):
        """Oldest first; without a name, those of every stand-in."""
        calls = []
        finished = (file for file in self._records.iterdir() if file.suffix != ".part")
        for file in sorted(finished, key=lambda file: int(file.stem)):
            program, *arguments, script = file.read_bytes().decode("utf-16-le").split("\0")
            calls.append(Call(PureWindowsPath(program), arguments, script))
        return [call for call in calls if name in (None, call.program.name)]

    def scripts(self, part):
        """The PowerShell scripts that hold `part`."""
        return [call.script for call in self.calls("powershell") if part in call.script]

    def added_to_path(self):
        """The folders that were put on the user's PATH, without that of qob.exe, which every start puts there."""
        folders = [script.split("$NewDir = '")[1].partition("'")[0] for script in self.scripts("$NewDir = ")]
        return [folder for folder in folders if folder != self._user.host_path(self._user.build)]


class WebViewRuntime:
    """The WebView2 runtime that tests/stand_ins/webview2 plays, installed for a Windows user.

    Its page loads its files through the window and then plays the steps that `play` gives it (see page.cpp there);
    `notes` is what it saw. Windows come from Wine's null driver, which shows nothing and needs no display.
    """

    LIBRARY = "EBWebView/x64/EmbeddedBrowserWebView.dll"
    CHANNELS = "SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState"
    STABLE = "{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"

    def __init__(self, user, screen=True):
        """Without a screen no window opens, and a message box returns at once."""
        self._user = user
        self._notes = user.root.parent / "web_view"
        self._page = user.root.parent / "page_steps"
        self._page.write_text("")
        user.environment.update(STAND_IN_WEB_VIEW=self._notes, STAND_IN_PAGE=self._page)
        if screen:
            user.run("reg", "add", "HKCU\\Software\\Wine\\Drivers", "/v", "Graphics", "/d", "null", "/f").check()
            # Else the first program with a window would start Wine's desktop, which could keep its output open.
            user.start(user.probe_executable("screen_windows")).wait_for("ready")

    def install(self, version="120.0.2210.91", root="HKLM", channel=STABLE):
        """As the updater does, in the 32-bit view of the registry. Returns the runtime's folder."""
        folder = rf"C:\Program Files (x86)\Microsoft\EdgeWebView\Application\{version}"
        self.put_library(folder)
        key = f"{root}\\{self.CHANNELS}\\{channel}"
        self._user.run("reg", "add", key, "/v", "EBWebView", "/d", folder, "/f", "/reg:32").check()
        return folder

    def put_library(self, folder):
        target = self._user.local_path(folder) / self.LIBRARY
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(places.built(places.STAND_INS / "webview2" / self.LIBRARY), target)

    def play(self, *steps):
        self._page.write_text("".join(step + "\n" for step in steps))

    def notes(self):
        return self._notes.read_text().splitlines() if self._notes.exists() else []

    def script(self):
        """What the window put into every page."""
        return self._notes.with_name(self._notes.name + ".script").read_text()
