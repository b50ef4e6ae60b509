"""The framework's versions and the list that announces them."""

import re
from dataclasses import dataclass

TARGETS = ("qev10", "qev30", "qev20")


@dataclass(frozen=True)
class Version:
    name: str
    flag: str = ""  # The one flag of the versions list that is set.
    targets: tuple = TARGETS

    @property
    def numbers(self):
        return re.match(r"v(\d+)\.(\d+)\.?(\d*)", self.name).groups()

    @property
    def series(self):
        return "v{}.{}".format(*self.numbers)


# Newest first. An installation without a choice takes v5.4.1.
VERSIONS = [
    Version("v5.5-rc1", "pre_release"),
    Version("v5.4.1"),
    Version("v5.3.2", targets=("qev10", "qev20")),
    Version("v5.1.6", "old", ("qev10",)),
    Version("v4.4.8", "end_of_life", ("qev10",)),
]
BRANCHES = {"release/v5.4": Version("v5.4.2-dev"), "master": Version("v6.0-dev")}


def versions_list():
    entries = [
        {
            "name": version.name,
            **({version.flag: True} if version.flag else {}),
            "has_targets": True,
            "supported_targets": version.targets,
        }
        for version in [Version("latest"), *VERSIONS]
    ]
    return {
        "VERSIONS": entries,
        "ORVIK_TARGETS": [{"text": target.upper(), "value": target} for target in TARGETS],
        "RELEASES": {version.series: {"start_date": "2025-01-06", "end_date": "2027-07-05"} for version in VERSIONS},
    }


def constraints_name(version):
    return f"qevorvik.constraints.{version.series}.txt"
