"""The tools of the catalogue and their archives."""

import functools
import hashlib
import platform
import random
from dataclasses import dataclass, field

from .archives import archive_of
from .entries import File, Link, script, under

LINUX = "linux-arm64" if platform.machine() == "aarch64" else "linux-amd64"
WINDOWS = "win64"


@dataclass(frozen=True)
class Tool:
    name: str
    version: str
    format: str  # The archive's extension.
    description: str = "A tool"
    program: str = ""  # Lies in bin/ and prints "<program> <version>". Without one the tool is the same everywhere.
    install: str = "always"
    container: bool = False  # The archive wraps everything in one folder, which the catalogue says to strip.
    files: tuple = ()
    ballast: int = 0  # Bytes that do not compress, for downloads that take a while.
    on_github: bool = True  # Otherwise on the download server, where no mirror applies.
    archive: bytes | None = field(default=None, repr=False)  # Served instead of the generated one.
    catalogue: dict = field(default_factory=dict, compare=False)  # Keys that replace those of the generated entry.
    named: str = ""  # The archive's file name on every platform, in place of one made of the fields.

    @property
    def platforms(self):
        return (LINUX, WINDOWS) if self.program else ("any",)

    def file_name(self, key):
        return self.named or f"{self.name}-{self.version}-{key}.{self.format}"

    def path(self, key):
        folder = f"/vantrel/{self.name}/releases/download/v{self.version}" if self.on_github else "/dl/tools"
        return f"{folder}/{self.file_name(key)}"


TOOLS = [
    Tool("compiler", "14.2.0", "tar.xz", "C and C++ compiler for QEV chips", "qev-gcc", container=True),
    Tool("debugger", "16.2.0", "tar.gz", "Debugger for QEV chips", "qev-gdb"),
    Tool(
        "openocd-qev10",
        "0.12.0",
        "tar.bz2",
        "On-chip debug server",
        "qev-openocd",
        files=(File("share/openocd/scripts/qev10.cfg", "adapter speed 4000\n"),),
        catalogue={"export_vars": {"QEV_OPENOCD_HOME": "${TOOL_PATH}/share/openocd"}},
    ),
    Tool("qev-rom-elfs", "20250301", "tgz", "Symbols of the chips' ROMs", files=(File("qev10_rom.elf", "rom\n"),)),
    Tool(
        "coprocessor",
        "2.38.0",
        "tar",
        "Assembler for the low-power coprocessor",
        "qev-ulp-as",
        on_github=False,
        catalogue={"supported_targets": ["qev30"]},
    ),
    Tool("qev-ninja", "1.12.1", "zip", "Build runner", "qev-ninja", install="on_request"),
    Tool("profiler", "3.1.0", "zip", "Sampling profiler", "qev-prof", install="on_request", container=True),
    Tool("qemu-qev", "9.2.2", "tar.xz", "Emulator of QEV chips", "qemu-system-qev", install="on_request"),
    Tool("legacy-flasher", "1.0.0", "tar.gz", "Flasher for retired boards", "qev-flash", install="never"),
    Tool(
        "usb-bridge",
        "0.11.0",
        "zip",
        "USB access on Windows",
        "qev-usb",
        install="never",
        catalogue={"platform_overrides": [{"platforms": [WINDOWS], "install": "always"}]},
    ),
]


def windows_program(stand_ins, path, answer):
    """The executable `path`.exe and, in `path`.version, what it answers when asked for its version.

    It is tool.exe of the folder `stand_ins`, which acts by its name; without that, something that does not start.
    """
    built = stand_ins and stand_ins / "tool.exe"
    program = built.read_bytes() if built and built.exists() else b"no program"
    return [File(f"{path}.exe", program, 0o755), File(f"{path}.version", answer)]


def program_entries(tool, key, stand_ins):
    path, answer = f"bin/{tool.program}", f"{tool.program} {tool.version}"
    if key == WINDOWS:
        return windows_program(stand_ins, path, f"{answer}\n")
    return [script(path, f"echo '{answer}'"), Link(f"{path}-{tool.version}", tool.program)]


@functools.cache
def tool_archive(tool, key, stand_ins):
    """Returns the archive for the platform `key`, and its SHA-256."""
    archive = tool.archive
    if archive is None:
        entries = [*(program_entries(tool, key, stand_ins) if tool.program else ()), *tool.files]
        if tool.ballast and key != WINDOWS:
            entries.append(File("lib/ballast.bin", random.Random(tool.name).randbytes(tool.ballast)))
        archive = archive_of(tool.file_name(key), under(tool.name, entries) if tool.container else entries)
    return archive, hashlib.sha256(archive).hexdigest()


def catalogue_entry(tool, server, stand_ins):
    version = {"name": tool.version, "status": "recommended"}
    for key in tool.platforms:
        archive, digest = tool_archive(tool, key, stand_ins)
        version[key] = {"sha256": digest, "size": len(archive), "url": server + tool.path(key)}
    return {
        "name": tool.name,
        "description": tool.description,
        "info_url": f"https://vantrel.example/tools/{tool.name}",
        "license": "Apache-2.0",
        "install": tool.install,
        "supported_targets": ["all"],
        **({"strip_container_dirs": 1} if tool.container else {}),
        "export_paths": [["bin"]] if tool.program else [],
        "export_vars": {},
        "version_cmd": [tool.program, "--version"] if tool.program else [""],
        "version_regex": r" (\d+\.\d+\.\d+)",
        "versions": [version],
        **tool.catalogue,
    }
