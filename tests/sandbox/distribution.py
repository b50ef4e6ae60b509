"""Everything that the servers offer, and the ways in which a test changes it."""

from dataclasses import replace

from .entries import to_bytes
from .framework import create_framework, create_submodules, framework_files
from .git_host import GitHost
from .offline import offline_entries, offline_files
from .packages import CONSTRAINTS, index_files
from .server import Response
from .tools import LINUX, TOOLS, catalogue_entry, tool_archive
from .versions import BRANCHES, VERSIONS, constraints_name, versions_list
from .windows import windows_files

TOOLS_MIRROR_PREFIX = "/github_assets"
TELEMETRY_PATH = "/v2/track"


class Distribution:
    def __init__(self, folder, github, download_server, stand_ins):
        self.github = github
        self.download_server = download_server
        self.stand_ins = stand_ins
        self.git = GitHost(folder / "repositories", github)
        self.tools = {tool.name: tool for tool in TOOLS}
        self.files = {
            "/": "The qob sandbox\n",
            TELEMETRY_PATH: {"itemsAccepted": 1},
            "/dl/qev-orvik/orvik_versions.json": versions_list(),
            **{f"/dl/qev-orvik/{constraints_name(each)}": CONSTRAINTS for each in [*VERSIONS, *BRANCHES.values()]},
            **index_files(),
            **windows_files(download_server, github, stand_ins),
            **offline_files(self),
        }
        self._submodules = create_submodules(self.git)
        self._framework_changes = {}
        self._release()

    def publish(self, path, content):
        """Serves `content` (bytes, a text, a value for JSON, or a function that gives one) and returns its address."""
        self.files[path] = content
        return self.download_server + path

    def content(self, path):
        content = self.files[path]
        return to_bytes(content() if callable(content) else content)

    def repository(self, name):
        return self.git.repositories[name]

    def new_repository(self, name):
        return self.git.create(name)

    def add_tools(self, *tools):
        """Puts `tools` into the catalogue of every version, in place of those of the same names."""
        self.tools.update({tool.name: tool for tool in tools})
        self._release()

    def keep_tools(self, *names):
        self.tools = {name: self.tools[name] for name in names}
        self._release()

    def change_tool(self, tool, /, **fields):
        self.add_tools(replace(self.tools[tool], **fields))

    def replace_tool(self, name, archive, format="tar"):
        """Serves `archive` as the tool on every platform, with the right digest in the catalogue."""
        self.change_tool(name, archive=archive, format=format)

    def change_framework(self, *entries, without=()):
        """Adds or replaces `entries` in every version, and takes out the paths in `without`."""
        self._framework_changes.update({entry.path: entry for entry in entries} | dict.fromkeys(without))
        self._release()

    def catalogue(self):
        entries = [
            catalogue_entry(tool, self.github if tool.on_github else self.download_server, self.stand_ins)
            for tool in self.tools.values()
        ]
        return {"version": 2, "tools": entries}

    def offline_entries(self, *versions, platform=LINUX):
        return offline_entries(self, versions, platform)

    def response_to(self, request):
        path = request.path.removeprefix(TOOLS_MIRROR_PREFIX)
        if path not in self.files:
            return self.git.answer(request)
        kind = "text/html" if path.endswith("/") else "application/octet-stream"
        return Response(body=self.content(path), headers={"Content-Type": kind})

    def _release(self):
        """Publishes the tools and writes the framework's history anew, since every commit holds their digests."""
        for tool in self.tools.values():
            for key in tool.platforms:
                self.files[tool.path(key)] = tool_archive(tool, key, self.stand_ins)[0]
        catalogue = to_bytes(self.catalogue())

        def entries_of(version):
            entries = {entry.path: entry for entry in framework_files(version, catalogue) + self._submodules}
            return filter(None, (entries | self._framework_changes).values())

        create_framework(self.git, entries_of)
