"""Finds out what changed below a folder."""

import os
import stat
from pathlib import Path


def take_snapshot(root):
    """Maps each path below `root` to something that changes when it is written. Links are not followed."""
    snapshot = {}
    for folder, folders, files in os.walk(root):
        for name in folders + files:
            path = Path(folder, name)
            facts = path.lstat()
            # A folder's time only repeats what its entries tell.
            content = () if stat.S_ISDIR(facts.st_mode) else (facts.st_ino, facts.st_size, facts.st_mtime_ns)
            snapshot[path] = (facts.st_mode, *content)
    return snapshot


def changes_outside(allowed, before, after):
    """The paths that were made, changed or removed, but for those in `allowed` and the folders made to hold them."""

    def is_allowed(path):
        return any(path.is_relative_to(each) or (each.is_relative_to(path) and path not in before) for each in allowed)

    changed = (path for path in before.keys() | after.keys() if before.get(path) != after.get(path))
    return sorted(path for path in changed if not is_allowed(path))
