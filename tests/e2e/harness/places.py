"""Where the checkout and its builds are."""

import os
from pathlib import Path

CHECKOUT = Path(__file__).resolve().parents[3]
LINUX_BUILD = CHECKOUT / os.environ.get("QOB_LINUX_BUILD", "build/linux")
WINDOWS_BUILD = CHECKOUT / os.environ.get("QOB_WINDOWS_BUILD", "build/windows")
STAND_INS = WINDOWS_BUILD / "tests/stand_ins"


def built(file):
    assert file.exists(), f"{file} is not built; QOB_LINUX_BUILD and QOB_WINDOWS_BUILD name the build folders"
    return file
