"""A generated QEV-ORVIK distribution, served on 127.0.0.1 for the tests, the demo and the benchmark."""

from .archives import archive_of, tar_of, zip_of
from .entries import Directory, File, HardLink, Link, Submodule, script
from .faults import (
    CutShort,
    Delay,
    Endless,
    HangUp,
    LongerLength,
    NoLength,
    Password,
    Redirect,
    Stall,
    Status,
    Throttle,
    WrongBytes,
)
from .sandbox import Sandbox
from .tools import Tool

__all__ = [
    "Sandbox",
    "Tool",
    "archive_of",
    "tar_of",
    "zip_of",
    "Directory",
    "File",
    "HardLink",
    "Link",
    "Submodule",
    "script",
    "CutShort",
    "Delay",
    "Endless",
    "HangUp",
    "LongerLength",
    "NoLength",
    "Password",
    "Redirect",
    "Stall",
    "Status",
    "Throttle",
    "WrongBytes",
]
