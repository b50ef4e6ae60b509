"""The distribution on its servers."""

import hashlib
import itertools
import json
import os

from .certificates import create_authority
from .distribution import TELEMETRY_PATH, TOOLS_MIRROR_PREFIX, Distribution
from .git_host import RAW_PREFIX
from .proxy import Proxy
from .server import Server
from .traffic import Traffic
from .windows import PYTHON_PATH

# All offer the same content, each on a port of its own; a request's `host` tells which one was asked.
HOSTS = ("github", "download", "mirror", "pypi")
INSTRUMENTATION_KEY = "00000000-0000-4000-8000-000000000000"


class Sandbox(Distribution, Traffic):
    """Serves until the `with` block ends, and keeps its files in `folder`.

    `stand_ins` is the folder of the Windows executables that go into the archives of the tools, Git and Python.
    Without `first_port` the servers take any free ports.
    """

    def __init__(self, folder, https=False, stand_ins=None, first_port=None):
        Traffic.__init__(self)
        self.authority, tls = create_authority(folder / "certificates") if https else (None, None)
        ports = itertools.count(first_port) if first_port else itertools.repeat(0)
        self.servers = {name: Server(name, self._answer, tls, port) for name, port in zip(HOSTS, ports)}
        self.mirror = self.servers["mirror"].url
        self.pypi = self.servers["pypi"].url
        Distribution.__init__(self, folder, self.servers["github"].url, self.servers["download"].url, stand_ins)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()

    def stop(self, *hosts):
        """Makes the named servers, or all, refuse connections."""
        for name in hosts or self.servers:
            self.servers[name].stop()
        if not hosts:
            self.clear_faults()

    def start_proxy(self):
        self.servers["proxy"] = Proxy()
        return self.servers["proxy"]

    def telemetry(self):
        """The properties of the events received so far."""
        return [json.loads(each.body)["data"]["baseData"]["properties"] for each in self.requests(TELEMETRY_PATH)]

    def environment(self):
        """The variables that point qob, and the git and pip that it starts, at this sandbox and nowhere else."""
        tools_mirrors = [self.github, self.download_server + TOOLS_MIRROR_PREFIX, self.mirror + TOOLS_MIRROR_PREFIX]
        connection = f"InstrumentationKey={INSTRUMENTATION_KEY};IngestionEndpoint={self.download_server}"
        trust = ("SSL_CERT_FILE", "GIT_SSL_CAINFO", "PIP_CERT") if self.authority else ()
        return {
            "QOB_DOWNLOAD_SERVER": self.download_server,
            "QOB_GITHUB": self.github,
            "QOB_GITHUB_RAW": self.github + RAW_PREFIX,
            "QOB_GITHUB_API": self.github,
            "QOB_ORVIK_MIRRORS": f"{self.github},{self.mirror}",
            "QOB_TOOLS_MIRRORS": ",".join(tools_mirrors),
            "QOB_PYPI_MIRRORS": f"{self.pypi}/simple,{self.mirror}/pypi/simple",
            "QOB_PYTHON_SHA256": hashlib.sha256(self.content(PYTHON_PATH)).hexdigest(),
            "QOB_INSIGHTS_CONNECTION": connection,
            "PIP_CONFIG_FILE": os.devnull,
            "PIP_DISABLE_PIP_VERSION_CHECK": "1",
            "PIP_NO_CACHE_DIR": "1",
            **dict.fromkeys(trust, self.authority),
        }

    def _answer(self, exchange):
        fault = self.record(exchange.asked)
        response = self.response_to(exchange.asked)
        if fault:
            fault.send(exchange, response)
        else:
            exchange.send(response)
