"""Users that the installation tests share: one of either host with Git and Python, and the same user in another home,
for the tests of what one run may end of another's."""

import pytest

from harness import LinuxUser


@pytest.fixture
def someone(any_user, request):
    """A user of either host who has Git and Python."""
    if any_user.is_windows:
        request.getfixturevalue("stand_ins").put_on_path("git", "python")
    return any_user


@pytest.fixture
def neighbour(tmp_path, sandbox):
    """The same user in another home."""
    with LinuxUser(tmp_path / "neighbour", sandbox.environment()) as present:
        yield present
