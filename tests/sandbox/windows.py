"""The downloads that only Windows needs: Git, Python and the USB drivers."""

import functools
import hashlib

from .archives import archive_of
from .entries import File
from .tools import windows_program

GIT_NAME = "Git-2.50.1-64-bit.tar.bz2"
GIT_PATH = f"/dl/qob/tools/git/{GIT_NAME}"
GIT_RELEASE_PATH = f"/git-for-windows/git/releases/download/v2.50.1.windows.1/{GIT_NAME}"
GIT_MANIFEST_PATH = "/dl/qob/tools/git/git-windows-latest.json"
GIT_LATEST_RELEASE_PATH = "/repos/git-for-windows/git/releases/latest"

PYTHON_NAME = "cpython-3.11.15+20260414-x86_64-pc-windows-msvc-install_only.tar.gz"
PYTHON_PATH = f"/dl/qob/tools/python/{PYTHON_NAME}"
PYTHON_RELEASE_PATH = f"/astral-sh/python-build-standalone/releases/download/20260414/{PYTHON_NAME}"

DRIVERS = {
    "/dl/orvik-installer/CP210x_Universal_Windows_Driver.zip": "silabser.inf",
    "/dl/orvik-installer/CDM_v2.12.28_WHQL_Certified.zip": "ftdiport.inf",
    "/dl/orvik-driver/orvik-driver-qev10-usb-jtag.zip": "qev_usb_jtag.inf",
    "/dl/orvik-installer/CH341SER.ZIP": "CH341SER/CH341SER.INF",
}
INF = '[Version]\r\nSignature="$Windows NT$"\r\nClass=Ports\r\nProvider={}\r\n'


@functools.cache
def git_archive(stand_ins):
    answer = "git version 2.50.1.windows.1\n"
    programs = windows_program(stand_ins, "bin/git", answer) + windows_program(stand_ins, "cmd/git", answer)
    return archive_of(GIT_NAME, programs)


@functools.cache
def python_archive(stand_ins):
    return archive_of(PYTHON_NAME, windows_program(stand_ins, "python/python", "Python 3.11.15\n"))


def windows_files(download_server, github, stand_ins):
    """Maps the paths of the archives, and of the documents that name them, to their content."""
    git, python = git_archive(stand_ins), python_archive(stand_ins)
    digest = hashlib.sha256(git).hexdigest()
    assets = [
        {"name": "Git-2.50.1-64-bit.exe", "browser_download_url": f"{github}/not-an-archive"},
        {"name": GIT_NAME, "browser_download_url": github + GIT_RELEASE_PATH, "digest": f"sha256:{digest}"},
    ]
    return {
        GIT_PATH: git,
        GIT_RELEASE_PATH: git,
        GIT_MANIFEST_PATH: {"x86_64": {"filename": GIT_NAME, "url": download_server + GIT_PATH, "sha256": digest}},
        GIT_LATEST_RELEASE_PATH: {"tag_name": "v2.50.1.windows.1", "assets": assets},
        PYTHON_PATH: python,
        PYTHON_RELEASE_PATH: python,
        **{path: archive_of(path, [File(inf, INF.format(inf))]) for path, inf in DRIVERS.items()},
    }
