"""The commands with which the wizard's screens read and change the settings."""

import tomllib

import pytest

from harness import Desktop
from sandbox import Delay

# The command's name after "set_", its argument, the field that it sets, and a value.
PLAIN_FIELDS = [
    ("cleanup", "cleanup", "cleanup", True),
    ("targets", "targets", "target", []),
    ("versions", "versions", "orvik_versions", ["v5.3.2", "master"]),
    ("tool_install_folder_name", "name", "tool_install_folder_name", "工具"),
    ("tool_download_folder_name", "name", "tool_download_folder_name", ""),
    ("selected_tools_per_version", "toolsMap", "orvik_tools_per_version", {"v5.3.2": ["profiler"]}),
    ("selected_features_per_version", "featuresMap", "orvik_features_per_version", {"master": ["docs"]}),
    ("orvik_mirror", "mirror", "orvik_mirror", "https://git.example"),
    ("tools_mirror", "mirror", "mirror", "https://tools.example"),
    ("pypi_mirror", "mirror", "pypi_mirror", "https://me:secret@pypi.example"),
]


def test_each_setter_changes_its_own_field_and_tells_the_page(desktop):
    assert desktop.invoke("get_selected_tools_per_version") == {}
    expected = desktop.invoke("get_settings")
    for name, argument, field, value in PLAIN_FIELDS:
        assert desktop.invoke(f"set_{name}", **{argument: value}) is None
        expected[field] = value
        assert desktop.invoke("get_settings") == expected
        if name.startswith(("cleanup", "tool_", "selected_")):
            assert desktop.invoke(f"get_{name}") == value

    messages = desktop.log("info")
    assert len(set(messages)) == len(PLAIN_FIELDS) and all("updated" in text and " " in text for text in messages)
    assert "secret" not in desktop.records()

    desktop.invoke("set_locale", locale="cn")
    desktop.invoke("set_cleanup", cleanup=False)
    assert not desktop.log()[-1].isascii()


def test_the_installation_path_is_stored_absolute(any_desktop):
    user = any_desktop.user
    for typed, stored in [("a/../b", user.work / "b"), ("~/sdk", user.home / "sdk")]:
        any_desktop.invoke("set_installation_path", path=typed)
        assert any_desktop.invoke("get_installation_path") == user.host_path(stored)


def test_a_path_that_cannot_be_made_absolute_is_not_reported_as_set(desktop):
    desktop.user.work.rmdir()
    error = desktop.error_of("set_installation_path", path="here")
    assert error.startswith("Failed to set installation path: ")
    assert desktop.log() == desktop.log("error") == [error]
    assert desktop.invoke("get_installation_path") == str(desktop.user.base)


def test_saved_settings_load_again_and_a_partial_file_changes_only_its_keys(desktop):
    saved, partial = desktop.user.work / "new/saved.toml", desktop.user.work / "partial.toml"
    desktop.invoke("set_versions", versions=["v5.3.2"])
    before = desktop.invoke("get_settings")
    desktop.invoke("save_config", path=saved)
    assert tomllib.loads(saved.read_text())["config_file_save_path"] == str(saved)
    assert desktop.invoke("get_settings") == before

    desktop.invoke("reset_settings_to_default")
    assert desktop.invoke("get_settings")["orvik_versions"] is None
    partial.write_text("cleanup = true")
    desktop.invoke("load_settings", path=saved)
    desktop.invoke("load_settings", path=partial)
    assert desktop.invoke("get_settings") == {**before, "cleanup": True, "config_file_save_path": str(saved)}
    assert desktop.log()[-1] == f"Settings loaded from {partial}"


def test_a_failed_save_or_load_is_an_error_and_changes_nothing(desktop):
    broken, missing = desktop.user.work / "broken.toml", desktop.user.work / "missing.toml"
    broken.write_text('path = "/elsewhere"\ncleanup = 5')
    before = desktop.invoke("get_settings")
    assert "Not a directory" in desktop.error_of("save_config", path=broken / "saved.toml")
    assert "line 2" in desktop.error_of("load_settings", path=broken)
    assert "No such file" in desktop.error_of("load_settings", path=missing)
    assert desktop.invoke("get_settings") == before
    assert desktop.log() == [
        "Installation config can not be saved. Please try again later.",
        *(f"Failed to load settings from file: {file}" for file in (broken, missing)),
    ]


def test_a_reset_keeps_the_installations_file_of_the_start(user):
    config = user.work / "settings.toml"
    config.write_text(f'qev_orvik_json_path = "{user.work}"\ncleanup = true')
    with Desktop(user, config=config) as desktop:
        desktop.invoke("reset_settings_to_default")
        settings = desktop.invoke("get_settings")
        assert (settings["qev_orvik_json_path"], settings["cleanup"]) == (str(user.work), False)


@pytest.mark.parametrize("kind", ["orvik", "tools", "pypi"])
def test_a_custom_mirror_is_offered_before_the_known_ones_and_shown_without_its_login(sandbox, desktop, kind):
    known = sandbox.environment()[f"QOB_{kind.upper()}_MIRRORS"].split(",")
    with_login = known[0].replace("://", "://me:s3 cret@")
    shown = {url: url for url in known}
    assert desktop.invoke(f"get_{kind}_mirror_urls") == {"mirrors": known, "selected": known[0], "shown": shown}
    for selected, mirrors in [
        (known[1], known),
        ("", known),
        (known[0] + "/", [known[0] + "/", *known]),
        (with_login, [with_login, *known]),
    ]:
        desktop.invoke(f"set_{kind}_mirror", mirror=selected)
        offer = desktop.invoke(f"get_{kind}_mirror_urls")
        assert (offer["mirrors"], offer["selected"]) == (mirrors, selected)
    assert offer["shown"] == {with_login: known[0].replace("://", "://***@"), **shown}
    hidden_badly = known[0].replace("://", ":/me:s3 cret@")
    assert desktop.error_of(f"set_{kind}_mirror", mirror=hidden_badly).startswith("cannot tell the login in ")
    assert desktop.invoke(f"get_{kind}_mirror_urls")["selected"] == with_login
    assert sandbox.requests() == [] and "cret" not in desktop.records()


def test_mirrors_are_ranked_by_latency_with_the_unusable_one_last(sandbox, desktop):
    desktop.invoke("set_orvik_mirror", mirror="no address")
    sandbox.inject("/", Delay(0.7), host="github")
    entries = desktop.invoke("get_orvik_mirror_latency_entries")["entries"]
    assert [entry["url"] for entry in entries] == [sandbox.mirror, sandbox.github, "no address"]
    assert entries[-1]["latency"] is None


def test_a_folder_is_judged_by_the_given_versions_else_by_the_chosen_ones(desktop):
    def is_free(**arguments):
        return desktop.invoke("is_path_empty_or_nonexistent_command", path=desktop.user.work, **arguments)

    tools = desktop.user.work / "v5.4.1/tools"
    tools.mkdir(parents=True)
    assert is_free(versions=[]) and desktop.log() == []
    assert is_free() and "No ORVIK versions selected" in desktop.log("error")[0]
    desktop.invoke("set_versions", versions=["v5.3.2", "v5.4.1"])
    assert not is_free() and is_free(versions=["v5.3.2"])

    for catalogue, is_checkout in [("{}", False), ('{"version": 2, "tools": []}', True)]:
        (tools / "tools.json").write_text(catalogue)
        assert desktop.invoke("is_path_orvik_directory", path=tools.parent) is is_checkout


def test_a_version_name_that_a_shell_could_read_is_refused_and_changes_nothing(desktop):
    hostile = desktop.user.work / "hostile.toml"
    hostile.write_text('cleanup = true\nversion_name = "a$(id)"')
    before = desktop.invoke("get_settings")
    assert (
        desktop.error_of("set_versions", versions=["v5.4.1", "v5`id`"])
        == 'Invalid version name: v5`id`: "`" (U+0060) is not allowed: a shell, a script or Windows would read it as '
        "syntax"
    )
    assert (
        desktop.error_of("load_settings", path=hostile)
        == 'Invalid version name: a$(id): "$" (U+0024) is not allowed: a shell, a script or Windows would read it as '
        "syntax"
    )
    assert desktop.invoke("get_settings") == before


# The mirror, the locale, and what the refusal says; each password is "h4lf" on either side of what stands between.
REFUSED_MIRRORS = [
    ("orvik", "%0A", "en", "holds %0A, which no login can carry, as it is or percent-encoded"),
    ("tools", "%00", "cn", "含有 %00，无论原样书写还是百分号编码，登录信息都无法携带它"),
    ("pypi", "\r", "cn", "含有 '\\r'，无论原样书写还是百分号编码"),
    ("pypi", "\t", "cn", "它在此处只能以百分号编码出现：请写作 %09"),
]


def test_the_mirror_step_refuses_a_login_that_cannot_be_sent_as_written_in_the_chosen_language(any_desktop):
    desktop = any_desktop
    expected = desktop.invoke("get_settings")
    for kind, middle, locale, said in REFUSED_MIRRORS:
        desktop.invoke("set_locale", locale=locale)
        error = desktop.error_of(f"set_{kind}_mirror", mirror=f"https://me:h4lf{middle}h4lf@pypi.example/simple")
        assert said in error and "https://***@pypi.example/simple" in error
        assert desktop.invoke("get_settings") == expected
    desktop.invoke("set_pypi_mirror", mirror="https://me:h4lf%09h4lf@pypi.example/simple")
    assert "h4lf" not in desktop.records() + "".join(desktop.log())
