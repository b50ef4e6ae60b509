"""The targets, versions, tools and features that the wizard offers."""

import pytest

from sandbox import Status


def names(entries, where=None):
    return [entry["name"] for entry in entries if where is None or entry[where]]


def test_versions_are_filtered_by_stability_and_target_and_end_with_master(desktop):
    for targets, unstable, listed in [
        ([], False, ["v5.4.1", "v5.3.2", "v5.1.6"]),
        (["qev30", "all"], True, ["v5.5-rc1", "v5.4.1", "v5.3.2", "v5.1.6"]),
        (["qev30", "qev20"], False, ["v5.4.1", "v5.3.2"]),
        (["QEV10"], True, []),
    ]:
        desktop.invoke("set_targets", targets=targets)
        entries = desktop.invoke("get_orvik_versions", includeUnstable=unstable)
        assert names(entries) == [*listed, "master"]
        assert names(entries, "latest") == (["v5.4.1"] if listed else [])


def test_entries_carry_their_category_and_whether_they_are_chosen(desktop):
    desktop.invoke("set_versions", versions=["v5.3.2", "master", "V5.4.1"])
    desktop.invoke("set_targets", targets=["qev20"])
    entries = desktop.invoke("get_orvik_versions", includeUnstable=True)
    assert names(entries, "selected") == ["v5.3.2", "master"]
    assert [entry["category"] for entry in entries] == ["pre_release", "stable", "stable", "development"]
    assert [entry.get("is_master") for entry in entries] == [None, None, None, True]

    targets = desktop.invoke("get_available_targets")
    assert (names(targets), names(targets, "selected")) == (["qev10", "qev20", "qev30"], ["qev20"])


def test_tools_suit_the_host_and_the_targets_and_the_build_tools_cannot_be_left_out(any_desktop):
    any_desktop.invoke("set_versions", versions=["v5.4.1"])
    assert "coprocessor" in names(any_desktop.invoke("get_tools_list_all_versions")[0]["tools"])

    any_desktop.invoke("set_targets", targets=["qev10"])
    tools = any_desktop.invoke("get_tools_list_all_versions")[0]["tools"]
    assert names(tools, "editable") == ["profiler", "qemu-qev"]
    assert "qev-ninja" in names(tools) and not {"coprocessor", "legacy-flasher"} & set(names(tools))
    assert ("usb-bridge" in names(tools)) == any_desktop.user.is_windows


@pytest.mark.parametrize(
    "kind, first, nothing",
    [("tools", "compiler", "No tools available for any"), ("features", "core", "No features are available")],
)
def test_a_version_whose_file_cannot_be_had_is_left_out(sandbox, desktop, kind, first, nothing):
    command = f"get_{kind}_list_all_versions"
    assert desktop.error_of(command) == f"No ORVIK version specified for {kind[:-1]} selection"

    desktop.invoke("set_versions", versions=["v5.4.1", "v0.0", "master"])
    listed = [(entry["version"], names(entry[kind])[0]) for entry in desktop.invoke(command)]
    assert listed == [("v5.4.1", first), ("master", first)]
    desktop.wait_for_record("for version v0.0.")

    sandbox.inject(".json", Status(500))
    assert desktop.error_of(command).startswith(nothing)
