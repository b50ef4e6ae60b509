"""An installation of a version while another run removes that version: the two never both succeed on one checkout."""

import pytest

from harness import Desktop, wait_until
from harness.holds import Pause

INSTALL = ("install", "-i", "v5.4.1")

# The last moments of an installation, each held in a program that it starts: the program to start, and its variables.
MOMENTS = {
    "first script": lambda hold, user: (user.executable, hold.in_python("kepplet.log", "registry sync")),
    "select": lambda hold, user: (hold.in_qob(user.executable), {}),
    "last script": lambda hold, user: (user.executable, hold.in_python("kepplet.log", "cooking stock")),
}


def remove_in_the_window(user):
    [entry] = user.installations()
    with Desktop(user) as desktop:
        assert desktop.invoke("remove_installation", id=entry["id"]) is True


REMOVALS = {
    "remove": lambda user: user.qob("remove", "v5.4.1").check(),
    "purge": lambda user: user.qob("purge").check(),
    "window": remove_in_the_window,
}


@pytest.mark.parametrize(
    "removal, moment",
    [
        ("remove", "first script"),
        ("remove", "select"),
        ("remove", "last script"),
        ("purge", "select"),
        ("window", "last script"),
    ],
)
def test_an_installation_that_a_removal_overtakes_fails_and_leaves_nothing_finished(user, removal, moment):
    hold = Pause(user)
    program, environment = MOMENTS[moment](hold, user)
    installation = user.start(program, *INSTALL, environment=environment)
    wait_until(lambda: hold.reached() or not installation.is_running())
    assert installation.is_running(), f"the installation ended before the moment:\n{installation.output()}"

    REMOVALS[removal](user)
    hold.release()

    errors = installation.finish().check(1).stderr
    assert (
        f"another run of qob removed v5.4.1 at {user.base / 'v5.4.1/qev-orvik'} while this one installed it" in errors
    )
    assert "successfully installed" not in installation.output()
    assert user.installations() == []
    assert not (user.base / "v5.4.1/qev-orvik").exists()
