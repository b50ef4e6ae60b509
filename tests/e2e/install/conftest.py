"""The same user in another home, for the tests of what one run may end of another's."""

import pytest

from harness import LinuxUser


@pytest.fixture
def neighbour(tmp_path, sandbox):
    """The same user in another home."""
    with LinuxUser(tmp_path / "neighbour", sandbox.environment()) as present:
        yield present
