"""How a request finds its command, and what runs beside what."""

import re

from harness import places
from sandbox import Stall

REFUSALS = [
    ("quit_app ", {}, "Command quit_app  not found"),
    ("Quit_app", {}, "Command Quit_app not found"),
    (
        "rename_installation",
        {"id": "x", "new_name": "y"},
        "invalid args `newName` for command `rename_installation`: "
        "command rename_installation missing required key newName",
    ),
    (
        "rename_installation",
        {"id": None},
        "invalid args `id` for command `rename_installation`: invalid type: null, expected a string",
    ),
    (
        "fix_installation",
        {"id": "x", "extraTools": None, "extraFeatures": [1]},
        "invalid args `extraFeatures` for command `fix_installation`: invalid type: integer `1`, expected a string",
    ),
]


def test_a_request_that_does_not_fit_fails_before_anything_runs(sandbox, any_desktop):
    for command, arguments, error in REFUSALS:
        assert any_desktop.error_of(command, **arguments) == error
    assert any_desktop.invoke("is_installing", appHandle=1, unknown=[]) is False
    any_desktop.close()
    assert (any_desktop.events, sandbox.telemetry()) == ([], [])


def test_a_long_command_holds_up_nothing_and_sees_what_was_set_before(sandbox, desktop):
    stall = Stall()
    sandbox.inject("/slow.json", stall)
    slow = desktop.begin("fetch_json_from_url", url=sandbox.publish("/slow.json", {"late": True}))
    sandbox.wait_for_request("/slow.json")

    (desktop.user.work / "taken").mkdir()
    desktop.invoke("set_versions", versions=["free"])
    desktop.begin("set_versions", versions=["taken"])
    assert desktop.invoke("is_path_empty_or_nonexistent_command", path=desktop.user.work) is False

    stall.release()
    assert slow.result() == {"late": True}


def test_every_command_that_the_page_sends_with_arguments_is_known_by_their_names(desktop):
    protocol = (places.CHECKOUT / "web/src/bridge/protocol.ts").read_text()
    declared = re.findall(r"^  (\w+)\(args: (?:\{ (\w+)|(Path|Id))", protocol, re.MULTILINE)
    assert declared
    for command, key, shorthand in declared:
        assert desktop.error_of(command).endswith(f"missing required key {key or shorthand.lower()}")
