"""The job of `qob install`, done with the usual programs and into the same folders."""

import time

from sandbox.framework import FRAMEWORK, requirements_path
from sandbox.tools import LINUX, tool_archive

VERSION = "v5.4.1"
CONSTRAINTS = "qevorvik.constraints.v5.4.txt"


def install_by_hand(sandbox, user):
    """Returns the seconds of each phase."""
    seconds = {}
    for phase, step in {"repository": clone, "tools": install_tools, "Python environment": install_packages}.items():
        start = time.perf_counter()
        step(sandbox, user)
        seconds[phase] = time.perf_counter() - start
    return seconds


def checkout(user):
    return user.base / VERSION / "qev-orvik"


def clone(sandbox, user):
    shallow = ("--depth", "1", "--recurse-submodules", "--shallow-submodules")
    user.run("git", "clone", "-q", *shallow, "-b", VERSION, sandbox.repository(FRAMEWORK).url, checkout(user)).check()


def download(user, url, file):
    user.run("curl", "--fail", "--silent", "--location", "--create-dirs", "--output", file, url).check()


def install_tools(sandbox, user):
    for tool in sandbox.tools.values():
        archive, folder = user.dist / tool.file_name(LINUX), user.tools / tool.name / tool.version
        _, digest = tool_archive(tool, LINUX, None)
        download(user, sandbox.github + tool.path(LINUX), archive)
        user.run("sha256sum", "--check", input=f"{digest}  {archive}\n").check()
        folder.mkdir(parents=True)
        if tool.format == "zip":
            user.run("unzip", "-q", archive, "-d", folder).check()
        else:
            user.run("tar", "-xf", archive, "-C", folder, f"--strip-components={int(tool.container)}").check()


def install_packages(sandbox, user):
    venv, constraints = user.tools / "python" / VERSION / "venv", user.tools / CONSTRAINTS
    download(user, f"{sandbox.download_server}/dl/qev-orvik/{CONSTRAINTS}", constraints)
    user.run("python3", "-m", "venv", venv).check()
    wanted = ("-r", checkout(user) / requirements_path("core"), "--constraint", constraints)
    indexes = ("--index-url", f"{sandbox.download_server}/pypi", "--extra-index-url", f"{sandbox.pypi}/simple")
    user.run(venv / "bin/python", "-m", "pip", "install", *wanted, *indexes).check()
