"""What archives and commits are made of. Paths are taken as given, so that a test can make hostile ones."""

import json
from dataclasses import dataclass, replace

# Everything generated carries this time, so that the same entries always give the same bytes.
TIMESTAMP = 1_750_000_000


def to_bytes(content):
    """Bytes stay as they are, a text becomes UTF-8 and anything else JSON."""
    if isinstance(content, bytes):
        return content
    return (content if isinstance(content, str) else json.dumps(content, indent=2) + "\n").encode()


@dataclass(frozen=True)
class File:
    path: str
    content: bytes = b""
    mode: int = 0o644

    def __post_init__(self):
        object.__setattr__(self, "content", to_bytes(self.content))


@dataclass(frozen=True)
class Directory:
    path: str
    mode: int = 0o755


@dataclass(frozen=True)
class Link:
    path: str
    target: str


@dataclass(frozen=True)
class HardLink:
    """Only a tar archive can hold one."""

    path: str
    target: str


@dataclass(frozen=True)
class Submodule:
    """Only a commit can hold one."""

    path: str
    url: str
    commit: str


def script(path, commands):
    return File(path, f"#!/bin/sh\n{commands}\n", 0o755)


def under(folder, entries):
    return [replace(entry, path=f"{folder}/{entry.path}") for entry in entries]
