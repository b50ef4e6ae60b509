"""A bare git repository, written object by object: quicker than git, and willing to store trees that git refuses."""

import hashlib
import subprocess
import zlib
from collections import defaultdict
from dataclasses import replace

from .entries import TIMESTAMP, File, Link, Submodule

SIGNATURE = f"Vantrel <orvik@vantrel.example> {TIMESTAMP} +0000"
CONFIGURATION = "[core]\nrepositoryformatversion = 0\nbare = true\n[uploadpack]\nallowAnySHA1InWant = true\n"
TREE_MODE = "40000"


class Repository:
    def __init__(self, path, url):
        self.path = path
        self.url = url
        self._references = {}
        self._entries = {}
        for folder in ("objects", "refs"):
            (path / folder).mkdir(parents=True)
        (path / "HEAD").write_text("ref: refs/heads/master\n")
        (path / "config").write_text(CONFIGURATION)

    def commit(self, entries, branch="master", message="Update"):
        """Adds a commit that holds exactly `entries` to `branch`, and returns its id.

        Submodules get their `.gitmodules`, unless `entries` bring one.
        """
        entries = with_gitmodules(list(entries))
        commit = self.commit_tree(self._write_tree(entries), branch, message)
        self._entries[commit] = entries
        return commit

    def commit_tree(self, tree, branch="master", message="Update"):
        """The same for a tree from `write_object`. A new branch starts at master."""
        parent = self._references.get(branch) or self._references.get("master")
        parent_line = f"parent {parent}\n" if parent else ""
        text = f"tree {tree}\n{parent_line}author {SIGNATURE}\ncommitter {SIGNATURE}\n\n{message}\n"
        commit = self._references[branch] = self.write_object("commit", text.encode())
        self._write_reference(f"heads/{branch}", commit)
        return commit

    def tag(self, name, commit, annotated=False):
        self._references[name] = target = commit
        if annotated:
            text = f"object {commit}\ntype commit\ntag {name}\ntagger {SIGNATURE}\n\nRelease {name}\n"
            target = self.write_object("tag", text.encode())
        self._write_reference(f"tags/{name}", target)

    def resolve(self, reference):
        """The id of the commit that a branch, a tag or an id names."""
        return self._references.get(reference, reference)

    def entries(self, reference):
        return self._entries.get(self.resolve(reference), [])

    def configure(self, key, value):
        subprocess.run(["git", "config", "--file", self.path / "config", key, value], check=True)

    def write_object(self, kind, content):
        stored = f"{kind} {len(content)}\0".encode() + content
        name = hashlib.sha1(stored).hexdigest()
        file = self.path / "objects" / name[:2] / name[2:]
        if not file.exists():
            file.parent.mkdir(exist_ok=True)
            file.write_bytes(zlib.compress(stored, 1))
        return name

    def _write_reference(self, name, target):
        file = self.path / "refs" / name
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_text(f"{target}\n")

    def _write_tree(self, entries):
        rows, folders = [], defaultdict(list)
        for entry in entries:
            name, separator, rest = entry.path.partition("/")
            if separator:
                folders[name].append(replace(entry, path=rest))
            else:
                rows.append((name, *self._write_leaf(entry)))
        rows += [(name, TREE_MODE, self._write_tree(inner)) for name, inner in folders.items()]
        # Git sorts a folder as if its name ended in a slash.
        rows.sort(key=lambda row: row[0] + "/" if row[1] == TREE_MODE else row[0])
        encoded = (f"{mode} {name}\0".encode() + bytes.fromhex(target) for name, mode, target in rows)
        return self.write_object("tree", b"".join(encoded))

    def _write_leaf(self, entry):
        match entry:
            case File():
                return "100755" if entry.mode & 0o100 else "100644", self.write_object("blob", entry.content)
            case Link():
                return "120000", self.write_object("blob", entry.target.encode())
            case Submodule():
                return "160000", entry.commit
        raise TypeError(f"a commit cannot hold {entry}")


def with_gitmodules(entries):
    submodules = [entry for entry in entries if isinstance(entry, Submodule)]
    if not submodules or any(entry.path == ".gitmodules" for entry in entries):
        return entries
    sections = (f'[submodule "{module.path}"]\n\tpath = {module.path}\n\turl = {module.url}\n' for module in submodules)
    return [*entries, File(".gitmodules", "".join(sections))]
