"""The fixtures of the end-to-end tests: a sandbox, and a user on either host who is pointed at it."""

import shutil
import signal
import subprocess
import tempfile
from pathlib import Path

import pytest

from harness import LinuxUser, WindowsUser, places
from harness.stand_ins import StandIns
from sandbox import Sandbox


def pytest_configure():
    # Started in the background of a shell, the tests would pass on an ignored Ctrl-C to every qob, which keeps it so.
    if signal.getsignal(signal.SIGINT) == signal.SIG_IGN:
        signal.signal(signal.SIGINT, signal.default_int_handler)


def pytest_collection_modifyitems(items):
    for item in items:
        if "windows_user" in item.fixturenames:
            item.add_marker("windows")


@pytest.fixture
def https():
    """Parametrise a test over `https` to have its sandbox serve HTTPS."""
    return False


@pytest.fixture
def sandbox(tmp_path, https):
    with Sandbox(tmp_path / "sandbox", https, places.STAND_INS) as running:
        yield running


@pytest.fixture
def user(tmp_path, sandbox):
    with LinuxUser(tmp_path / "linux", sandbox.environment()) as present:
        yield present


@pytest.fixture
def nobody(sandbox):
    """Another user, in a home of its own that it may reach."""
    root = Path(tempfile.mkdtemp(prefix="qob-nobody-"))
    root.chmod(0o755)
    try:
        with LinuxUser(root / "user", sandbox.environment()) as present:
            present.launcher = ("setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--")
            subprocess.run(["chown", "-R", "65534:65534", present.root], check=True)
            yield present
    finally:
        shutil.rmtree(root)


@pytest.fixture
def windows_user(tmp_path, sandbox):
    with WindowsUser(tmp_path / "windows", sandbox.environment()) as present:
        yield present


@pytest.fixture
def stand_ins(windows_user):
    return StandIns(windows_user)


@pytest.fixture(
    params=[pytest.param("user", id="linux"), pytest.param("windows_user", id="windows", marks=pytest.mark.windows)]
)
def any_user(request, sandbox):
    """Asks for the sandbox itself, since pytest could not otherwise see that the test depends on `https`."""
    return request.getfixturevalue(request.param)
