"""The framework's repository and those of its submodules."""

from .entries import File, Link, Submodule, script, under
from .versions import BRANCHES, VERSIONS

FRAMEWORK = "vantrel/qev-orvik"

# Name, whether it is optional, description, requirements.
FEATURES = [
    ("core", False, "What every build needs", "orvik-core\nkepplet\n"),
    ("docs", True, "Building the documentation", "orvik-docs\n"),
    ("ide", True, "Editor integration", "orvik-ide\n"),
]

ORVIK_PY = """\
#!/usr/bin/env python3
import os, subprocess, sys

import orvik_core

COMPLETIONS = {"bash_source": "complete -W 'build --version' orvik.py", "zsh_source": "_orvik_py_completion() { :; }"}

if shell := os.environ.get("_ORVIK.PY_COMPLETE"):
    print(COMPLETIONS.get(shell, ""))
elif sys.argv[1:] == ["--version"]:
    print(f"QEV-ORVIK @version@ (orvik-core {orvik_core.__version__})")
elif sys.argv[1:] == ["build"]:
    print("Built with", subprocess.check_output(["qev-gcc", "--version"], text=True).strip())
else:
    print("orvik.py", sys.argv[1:])
"""

# The import fails in any interpreter but the installation's own.
ECHOING_COMMAND = """\
#!/usr/bin/env python3
import os, sys

import tinyserial

print(os.path.basename(__file__), sys.argv[1:])
"""


def create_submodules(git):
    """Creates their repositories and returns the framework's entries for them. One holds another."""
    tinycrc = pinned(git.create("thirdparty/tinycrc"), [File("crc.c", "unsigned crc(void);\n")])
    commands = [File(f"{name}.py", ECHOING_COMMAND, 0o755) for name in ("qevtool", "qevefuse", "qevsecure")]
    nested = Submodule("vendor/tinycrc", "../../thirdparty/tinycrc.git", tinycrc)
    qevtool = pinned(git.create("vantrel/qevtool"), [*commands, nested])
    radio = git.create("vantrel/radio")
    return [
        Submodule("components/qevtool_py/qevtool", "../qevtool.git", qevtool),
        Submodule("components/radio", radio.url, pinned(radio, [File("radio.h", "void radio_on(void);\n")])),
    ]


def pinned(repository, entries):
    """Commits `entries` and moves the branch on, so that a client which takes the tip is found out."""
    commit = repository.commit([*entries, File("REVISION", "pinned\n")])
    repository.commit([*entries, File("REVISION", "tip\n")])
    return commit


def create_framework(git, entries_of):
    """Creates the repository, with the entries that `entries_of(version)` gives, oldest version first."""
    repository = git.create(FRAMEWORK)
    for version in reversed(VERSIONS):
        commit = repository.commit(entries_of(version), message=f"Release {version.name}")
        repository.tag(version.name, commit, annotated=version.name != "v5.3.2")
    for branch, version in BRANCHES.items():
        repository.commit(entries_of(version), branch)


def framework_files(version, catalogue):
    numbers = zip(("MAJOR", "MINOR", "PATCH"), version.numbers)
    features = [
        {"name": name, "description": text, "optional": optional, "requirement_path": requirements_path(name)}
        for name, optional, text, _ in FEATURES
    ]
    return [
        File("README.md", f"# QEV-ORVIK {version.name}\n"),
        Link("docs/index.md", "../README.md"),
        script("tools/check.sh", "echo checked"),
        File("tools/orvik.py", ORVIK_PY.replace("@version@", version.name), 0o755),
        File("tools/cmake/version.cmake", "".join(f"set(ORVIK_VERSION_{key} {n or 0})\n" for key, n in numbers)),
        File("tools/tools.json", catalogue),
        File("tools/requirements.json", {"version": 1, "features": features}),
        *(File(requirements_path(name), requirements) for name, _, _, requirements in FEATURES),
        File("components/fw_refresh/refreshctl.py", ECHOING_COMMAND, 0o755),
        File("components/flash_layout/layoutctl.py", ECHOING_COMMAND, 0o755),
    ]


def requirements_path(feature):
    return f"tools/requirements/requirements.{feature}.txt"


def work_tree(git, entries):
    """`entries` with each submodule replaced by its files."""
    files = []
    for entry in entries:
        if isinstance(entry, Submodule):
            inner = next(filter(None, (repository.entries(entry.commit) for repository in git.repositories.values())))
            files += under(entry.path, work_tree(git, inner))
        else:
            files.append(entry)
    return files
