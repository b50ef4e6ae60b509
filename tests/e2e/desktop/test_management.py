"""The commands of the screen that lists the installed versions."""

import base64
import json
import tomllib

import pytest

from harness.recorded import checkout, install, names


def change_entry(user, number, **fields):
    content = json.loads(user.installations_file.read_bytes())
    content["orvikInstalled"][number].update(fields)
    user.installations_file.write_text(json.dumps(content))


def test_rename_and_remove_act_on_the_file_that_the_settings_name_now(any_desktop):
    desktop, user = any_desktop, any_desktop.user
    install(user, "old", "new", folder=user.work)
    assert desktop.invoke("get_installed_versions") == []
    (user.work / "settings.toml").write_text(f"qev_orvik_json_path = '{user.host_path(user.work)}'")
    desktop.invoke("load_settings", path="settings.toml")

    assert desktop.invoke("rename_installation", id="id1", newName="新 é") is True
    assert desktop.invoke("remove_installation", id="id0") is True
    assert desktop.invoke("rename_installation", id="id0", newName="gone") is False
    assert desktop.invoke("remove_installation", id="id0") is False
    [entry] = desktop.invoke("get_installed_versions")
    assert (entry["name"], entry["status"], "python" in entry) == ("新 é", "finished", False)
    assert not checkout(user, 0).exists() and checkout(user, 1).exists()


def test_a_purge_goes_on_after_a_failure_even_among_equal_names(desktop):
    user = desktop.user
    install(user, "twin", "twin", "last")
    change_entry(user, 0, path="~")
    assert desktop.invoke("purge_all_installations") is False
    assert [entry["id"] for entry in user.installations()] == ["id0"]

    change_entry(user, 0, path=str(checkout(user, 0)))
    assert desktop.invoke("purge_all_installations") is True
    assert names(user) == []

    user.installations_file.write_text("{damaged")
    assert desktop.invoke("purge_all_installations") is False


def test_the_list_is_empty_without_a_file_and_an_error_with_one_that_cannot_be_read(desktop):
    assert desktop.invoke("get_installed_versions") == []
    install(desktop.user, "known", "strange")
    change_entry(desktop.user, 1, status="retired")
    assert "unknown variant `retired`" in desktop.error_of("get_installed_versions")
    desktop.user.installations_file.write_text("{damaged")
    assert "line 1 column 2" in desktop.error_of("get_installed_versions")


def test_reports_come_from_the_checkout_and_are_null_without_its_files(desktop):
    install(desktop.user, "main")
    assert desktop.invoke("list_orvik_tools", id="id0") is desktop.invoke("list_orvik_features", id="id0") is None

    feature = {"name": "core", "optional": False, "requirement_path": "core.txt"}
    folder = checkout(desktop.user, 0) / "tools"
    (folder / "tools.json").write_text('{"version": 2, "tools": []}')
    (folder / "requirements.json").write_text(json.dumps({"version": 1, "features": [feature]}))
    tools = desktop.invoke("list_orvik_tools", id="main")
    assert (tools["orvik"]["id"], tools["outdated_only"], tools["tools"]) == ("id0", False, [])
    assert desktop.invoke("list_orvik_features", id="id0")["features"] == [{"feature": feature, "installed": True}]


def test_the_stored_settings_are_exported_by_id_alone(desktop):
    only_the_path = b"\1" + (4).to_bytes(8, "little") + b"/sdk" + bytes(30)
    install(desktop.user, "whole", "cut", "without")
    for number, stored in enumerate([only_the_path, only_the_path[:-1]]):
        change_entry(desktop.user, number, installationConfig=base64.b64encode(stored).decode())

    assert tomllib.loads(desktop.invoke("generate_installation_config_for_version", id="id0")) == {"path": "/sdk"}
    for id in ("whole", "id1", "id2"):
        assert desktop.invoke("generate_installation_config_for_version", id=id) is None


@pytest.mark.parametrize(
    "command, arguments, reason",
    [
        (
            "rename_installation",
            {"id": "id0", "newName": "ｖ１"},
            'ｖ１: a program in code page 874 would not tell it from that of the installed v1: it reads both as "v1"',
        ),
        (
            "rename_installation",
            {"id": "id0", "newName": "ＣＯＮ"},
            'ＣＯＮ: "CON" is the name of a device on Windows; a program in code page 874 reads the name as "CON"',
        ),
        (
            "set_versions",
            {"versions": ["v5.4.1", "V5.4.1"]},
            "V5.4.1: Windows would not tell it from v5.4.1 of the same run, which differs only in case",
        ),
        (
            "set_versions",
            {"versions": ["ｖ１"]},
            'ｖ１: a program in code page 874 would not tell it from that of the installed v1: it reads both as "v1"',
        ),
    ],
)
def test_the_window_refuses_on_windows_a_name_that_it_would_read_as_another(
    windows_desktop, command, arguments, reason
):
    desktop = windows_desktop
    install(desktop.user, "old", "v1")
    before = desktop.user.installations_file.read_bytes(), desktop.invoke("get_settings")

    if command == "rename_installation":
        assert desktop.invoke(command, **arguments) is False
        desktop.wait_for_record(f"Failed to rename installation: Invalid version name: {reason}")
    else:
        assert desktop.error_of(command, **arguments) == f"Invalid version name: {reason}"
    assert (desktop.user.installations_file.read_bytes(), desktop.invoke("get_settings")) == before
