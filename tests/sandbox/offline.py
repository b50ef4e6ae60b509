"""Offline archives and the list that offers them."""

import functools
import json
import sys

from .archives import archive_of
from .entries import File, Link, under
from .framework import FRAMEWORK, work_tree
from .packages import CONSTRAINTS, PACKAGES
from .tools import LINUX, WINDOWS, tool_archive
from .versions import VERSIONS, constraints_name
from .windows import git_archive, python_archive

FOLDER = "/dl/qob"
PLATFORM_TAGS = {LINUX: "linux-aarch64" if LINUX == "linux-arm64" else "linux-x64", WINDOWS: "windows-x64"}
# Not in order, and with one archive that must not be offered.
LISTED = {"v5.3.2": "success", "v5.4.1": "success", "v5.5-rc1": "failed"}


def offline_entries(distribution, names, key):
    """What the archive of the versions `names` holds for the platform `key`."""
    git, stand_ins = distribution.git, distribution.stand_ins
    python = "311" if key == WINDOWS else f"{sys.version_info.major}{sys.version_info.minor}"
    entries = [
        File("config.toml", f"orvik_versions = {json.dumps(list(names))}\n"),
        File("components/vantrel/led-strip/component.yml", "version: 2.5.0\n"),
        File("required_components/vantrel/bootloader/component.yml", "version: 1.0.0\n"),
        *(File(f"wheels_py{python}/{package.file_name}", package.wheel) for package in PACKAGES),
    ]
    for version in VERSIONS:
        if version.name in names:
            checkout = work_tree(git, git.repositories[FRAMEWORK].entries(version.name))
            if key == WINDOWS:  # There git writes a link as a file.
                checkout = [File(each.path, each.target) if isinstance(each, Link) else each for each in checkout]
            entries += [File(constraints_name(version), CONSTRAINTS), *under(f"{version.name}/qev-orvik", checkout)]
    for tool in distribution.tools.values():
        tool_key = key if key in tool.platforms else "any"
        entries.append(File(f"dist/{tool.file_name(tool_key)}", tool_archive(tool, tool_key, stand_ins)[0]))
    if key == WINDOWS:
        entries += [File("git.tar.bz2", git_archive(stand_ins)), File("python.tar.gz", python_archive(stand_ins))]
    return entries


def offline_files(distribution):
    """Maps the paths of the list and the archives to functions that make them, since few tests ask for any."""

    def file_name(version, key):
        return f"qev-orvik-{version}-{PLATFORM_TAGS[key]}.zst"

    def pack(version, key):
        return archive_of(".zst", offline_entries(distribution, [version], key))

    def describe(version, key):
        identity = {"version": version, "platform": PLATFORM_TAGS[key], "filename": file_name(version, key)}
        return {**identity, "size": len(pack(version, key)), "status": LISTED[version]}

    archives = [(version, key) for version in LISTED for key in PLATFORM_TAGS]
    return {
        f"{FOLDER}/offline_archives.json": lambda: [describe(*archive) for archive in archives],
        **{f"{FOLDER}/{file_name(*archive)}": functools.partial(pack, *archive) for archive in archives},
    }
