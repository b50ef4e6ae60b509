"""A distribution of a real one's size, made of the files that `scripts/setup linux` puts on the machine."""

import contextlib
import functools
import gzip
import itertools
import random
import subprocess
import tarfile
from concurrent.futures import ThreadPoolExecutor
from dataclasses import replace
from pathlib import Path

from sandbox import File, Sandbox, Submodule, Tool, archive_of
from sandbox.entries import under
from sandbox.framework import pinned
from sandbox.tools import LINUX, TOOLS, program_entries

from .report import MEGABYTE

FRAMEWORK_FILES = 5000
SUBMODULES = 10
SUBMODULE_FILES = 200
SOURCES = ("include", "share/cmake-*", "lib/python3*", "share/perl*")
SMALL_SUBMODULES = ("components/qevtool_py/qevtool", "components/radio")

# The sandbox's tools as xz, gzip and zip: their megabytes when unpacked, and where their files come from.
TOOL_CONTENTS = {
    "compiler": (80, ("lib/gcc", "lib/*-linux-gnu")),
    "debugger": (40, ("lib/python3*", "lib/*-linux-gnu")),
    "qev-ninja": (40, ("share/cmake-*", "lib/git-core", "bin")),
}


@contextlib.contextmanager
def large_sandbox(folder, *more_tools):
    with Sandbox(folder) as sandbox:
        sandbox.keep_tools()
        sandbox.add_tools(*large_tools(), *more_tools)
        enlarge_framework(sandbox)
        # As on any real host. Loose objects would have the server compress everything anew for each fetch.
        for repository in sandbox.git.repositories.values():
            subprocess.run(["git", "-C", repository.path, "repack", "-adq"], check=True)
        yield sandbox


def machine_files(patterns):
    """The files in the folders of /usr that match `patterns`, always in the same order."""
    for folder in (folder for pattern in patterns for folder in sorted(Path("/usr").glob(pattern))):
        for file in sorted(folder.rglob("*")):
            if file.is_file() and not file.is_symlink() and not file.name.startswith(".git"):
                yield File(str(file.relative_to("/usr")), file.read_bytes(), file.stat().st_mode & 0o777)


def enlarge_framework(sandbox):
    sources = machine_files(SOURCES)

    def take(count):
        files = list(itertools.islice(sources, count))
        assert len(files) == count, "this machine has too few files"
        return files

    entries = under("components/system", take(FRAMEWORK_FILES))
    for number in range(SUBMODULES):
        repository = sandbox.new_repository(f"vantrel/library-{number}")
        # git fetches twice for a commit that its branch has left behind, and once for the tip. Half are of each kind.
        commit = pinned(repository, take(SUBMODULE_FILES)) if number % 2 else repository.commit(take(SUBMODULE_FILES))
        entries.append(Submodule(f"components/library-{number}", f"../library-{number}.git", commit))
    sandbox.change_framework(*entries, without=SMALL_SUBMODULES)


@functools.cache
def large_tools():
    with ThreadPoolExecutor() as pool:
        return list(pool.map(enlarged, (tool for tool in TOOLS if tool.name in TOOL_CONTENTS)))


def enlarged(tool):
    megabytes, patterns = TOOL_CONTENTS[tool.name]
    entries, room = program_entries(tool, LINUX, None), megabytes * MEGABYTE
    for file in machine_files(patterns):
        entries.append(replace(file, content=file.content[:room]))
        room -= len(entries[-1].content)
        if room == 0:
            packed = under(tool.name, entries) if tool.container else entries
            return replace(tool, archive=archive_of(tool.file_name(LINUX), packed))
    raise AssertionError("this machine has too few files")


def huge_tool(megabytes):
    """Its archive repeats one gzip member, since compressing so much would take longer than the measurement."""
    header = tarfile.TarInfo("ballast.bin")
    header.size = megabytes * MEGABYTE
    member = gzip.compress(random.Random(0).randbytes(MEGABYTE))
    archive = b"".join([gzip.compress(header.tobuf()), *[member] * megabytes, gzip.compress(bytes(tarfile.RECORDSIZE))])
    return Tool("ballast", "1.0.0", "tar.gz", archive=archive)
