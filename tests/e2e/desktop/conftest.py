"""The desktop face without its window, started for the test's user."""

import pytest

from harness import Desktop, wait_until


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


@pytest.fixture
def outcomes(sandbox):
    """Waits until telemetry has heard of the end of `count` installations, and tells of each "mode kind class stage"."""

    def finished():
        return [event for event in sandbox.telemetry() if event["eventName"] == "install_finished"]

    def summary(event):
        return " ".join(event[key] for key in ("mode", "errorKind", "failureClass", "failureStage") if key in event)

    def wait_for(count=1):
        wait_until(lambda: len(finished()) >= count, sandbox.telemetry)
        return sorted(map(summary, finished()))

    return wait_for
