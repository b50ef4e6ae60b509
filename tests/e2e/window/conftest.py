"""The real window, on a screen of the test's own."""

import pytest

from harness import Display, Page, Window


@pytest.fixture
def display(user):
    screen = Display(user)
    yield screen
    screen.stop()


@pytest.fixture
def window(user, display):
    with Window(user, display) as opened:
        yield opened


@pytest.fixture
def page(window):
    return Page(window)
