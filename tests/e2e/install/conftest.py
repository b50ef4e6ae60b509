"""Other users beside the test's own, for the tests of what one run may end of another's."""

import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

from harness import LinuxUser


@pytest.fixture
def neighbour(tmp_path, sandbox):
    """The same user in another home."""
    with LinuxUser(tmp_path / "neighbour", sandbox.environment()) as present:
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
