"""Serves repositories as GitHub and its mirrors do: to git clients, and file by file."""

import os
import re
import shutil
import subprocess

from .entries import File
from .repository import Repository
from .server import NOT_FOUND, Response

RAW_PREFIX = "/raw"
GIT_PATH = re.compile(r"/(.+)\.git/(info/refs|git-upload-pack)")
RAW_PATHS = [re.compile(rf"{RAW_PREFIX}/([^/]+/[^/]+)/(.+)"), re.compile(r"/(.+?)(?:/-)?/raw/(.+)")]


class GitHost:
    def __init__(self, folder, url):
        self._folder = folder
        self._url = url
        self.repositories = {}

    def create(self, name):
        """A new, empty repository "owner/name", in place of any earlier one of that name."""
        path = self._folder / f"{name}.git"
        if name in self.repositories:
            shutil.rmtree(path)
        self.repositories[name] = Repository(path, f"{self._url}/{name}.git")
        return self.repositories[name]

    def answer(self, request):
        path = re.sub("/+", "/", request.path)
        if GIT_PATH.fullmatch(path):
            return self._run_backend(path, request)
        for pattern in RAW_PATHS:
            if (match := pattern.fullmatch(path)) and match[1] in self.repositories:
                return raw_file(self.repositories[match[1]], match[2])
        return NOT_FOUND

    def _run_backend(self, path, request):
        environment = {
            "PATH": os.defpath,
            "GIT_CONFIG_NOSYSTEM": "1",
            "GIT_PROJECT_ROOT": str(self._folder),
            "GIT_HTTP_EXPORT_ALL": "1",
            "GIT_PROTOCOL": request.headers.get("Git-Protocol", ""),
            "REQUEST_METHOD": request.method,
            "PATH_INFO": path,
            "QUERY_STRING": request.query,
            "CONTENT_TYPE": request.headers.get("Content-Type", ""),
            "CONTENT_LENGTH": str(len(request.body)),
            "HTTP_CONTENT_ENCODING": request.headers.get("Content-Encoding", ""),
        }
        output = subprocess.run(["git", "http-backend"], input=request.body, env=environment, capture_output=True)
        head, _, body = output.stdout.partition(b"\r\n\r\n")
        headers = dict(line.split(": ", 1) for line in head.decode().splitlines())
        return Response(int(headers.pop("Status", "200").split()[0]), body, headers)


def raw_file(repository, reference_and_path):
    # A branch's name may hold slashes, so every split is tried.
    parts = reference_and_path.split("/")
    for length in range(1, len(parts)):
        for entry in repository.entries("/".join(parts[:length])):
            if isinstance(entry, File) and entry.path == "/".join(parts[length:]):
                return Response(body=entry.content)
    return NOT_FOUND
