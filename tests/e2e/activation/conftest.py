"""A small installation by hand, whose paths and values try to become commands."""

import json

import pytest


class Installation:
    def __init__(self, user, folder, name, variables):
        self.user, self.name, self.variables = user, name, variables
        root = user.home / folder
        self.checkout, self.tools, self.venv = root / "qev-orvik", root / "tools", root / "venv"
        self.tool_bin = self.tools / "compiler/bin"
        self.venv_bin = self.venv / ("Scripts" if user.is_windows else "bin")
        for directory in (self.checkout / "tools/cmake", self.tool_bin, self.venv_bin):
            directory.mkdir(parents=True)
        numbers = {"MAJOR": 5, "MINOR": 14, "PATCH": 2}
        version = "".join(f"set(ORVIK_VERSION_{part} {number})\n" for part, number in numbers.items())
        (self.checkout / "tools/cmake/version.cmake").write_text(version)

    def probe(self, action, *options):
        paths = {"checkout": self.checkout, "tools": self.tools, "venv": self.venv, "python": self.venv_bin / "python"}
        context = {key: self.user.host_path(path) for key, path in paths.items()}
        context.update(name=self.name, variables=list(self.variables.items()))
        context.update(export_paths=[self.user.host_path(self.tool_bin)])
        file = self.user.temporary / "context.json"
        file.parent.mkdir(exist_ok=True)
        file.write_text(json.dumps(context))
        return self.user.probe("activation", action, file, *options)


@pytest.fixture
def lay_out():
    """`lay_out(user, folder, name, variables)` makes everything but the scripts."""
    return Installation
