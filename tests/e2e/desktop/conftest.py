"""The desktop face without its window, started for the test's user."""

import pytest

from harness import Desktop


@pytest.fixture
def desktop(user):
    with Desktop(user) as running:
        yield running


@pytest.fixture
def windows_desktop(windows_user):
    with Desktop(windows_user) as running:
        yield running


@pytest.fixture
def any_desktop(any_user):
    with Desktop(any_user) as running:
        yield running
