"""The Python packages that the framework requires, as real wheels, and the indexes that offer them."""

import base64
import functools
import hashlib
from dataclasses import dataclass

from .archives import zip_of
from .entries import File

KEPPLET = '''\
"""The component manager. It notes each call as a line of JSON in $ORVIK_TOOLS_PATH/kepplet.log."""
import json, os, sys

def main():
    with open(os.path.join(os.environ["ORVIK_TOOLS_PATH"], "kepplet.log"), "a") as log:
        print(json.dumps({"arguments": sys.argv[1:], "directory": os.getcwd()}), file=log)
    return int(os.environ.get("KEPPLET_EXIT_CODE", 0))
'''


@dataclass(frozen=True)
class Package:
    name: str
    version: str
    requires: tuple = ()
    program: str = ""  # Source whose `main` becomes a command of the package's name.
    public: bool = False  # Offered by the public index instead of Vantrel's.

    @property
    def module(self):
        return self.name.replace("-", "_")

    @property
    def file_name(self):
        return f"{self.module}-{self.version}-py3-none-any.whl"

    @functools.cached_property
    def wheel(self):
        info = f"{self.module}-{self.version}.dist-info"
        requirements = "".join(f"Requires-Dist: {name}\n" for name in self.requires)
        commands = f"{self.name} = {self.module}:main\n" if self.program else ""
        files = [
            File(f"{self.module}.py", f"{self.program}__version__ = {self.version!r}\n"),
            File(
                f"{info}/METADATA", f"Metadata-Version: 2.1\nName: {self.name}\nVersion: {self.version}\n{requirements}"
            ),
            File(f"{info}/WHEEL", "Wheel-Version: 1.0\nGenerator: sandbox\nRoot-Is-Purelib: true\nTag: py3-none-any\n"),
            File(f"{info}/entry_points.txt", f"[console_scripts]\n{commands}"),
        ]
        record = "".join(map(record_line, files)) + f"{info}/RECORD,,\n"
        return zip_of([*files, File(f"{info}/RECORD", record)])


# orvik-core 2.0.0 is installed only when the constraints are lost, and tinyserial only when both indexes are asked.
CONSTRAINTS = "orvik-core<2\n"
PACKAGES = [
    Package("orvik-core", "1.4.0", requires=("tinyserial",)),
    Package("orvik-core", "2.0.0", requires=("tinyserial",)),
    Package("tinyserial", "3.5.0", public=True),
    Package("kepplet", "2.1.0", program=KEPPLET),
    Package("orvik-docs", "1.0.0"),
    Package("orvik-ide", "1.0.0"),
]


def record_line(file):
    digest = base64.urlsafe_b64encode(hashlib.sha256(file.content).digest()).rstrip(b"=").decode()
    return f"{file.path},sha256={digest},{len(file.content)}\n"


def index_files():
    """Maps the paths of the indexes' pages and of the wheels to their content."""
    files = {}
    for package in PACKAGES:
        path = f"/packages/{package.file_name}"
        files[path] = package.wheel
        link = f'<a href="{path}#sha256={hashlib.sha256(package.wheel).hexdigest()}">{package.file_name}</a>\n'
        for index in ("/simple", "/pypi/simple") if package.public else ("/pypi",):
            page = f"{index}/{package.name}/"
            files[page] = files.get(page, "<!DOCTYPE html>\n") + link
    return files
