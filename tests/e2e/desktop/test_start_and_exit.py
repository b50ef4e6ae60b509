"""What the desktop face does before its first command and after its last."""

import json

import pytest

from harness import Desktop


def test_a_start_creates_the_installations_file_and_quit_app_replies_before_the_end(any_user):
    config = any_user.work / "settings.toml"
    config.write_text('orvik_versions = ["v5.4.1"]')
    with Desktop(any_user, config=config) as desktop:
        assert json.loads(any_user.installations_file.read_bytes())["orvikInstalled"] == []
        assert not any_user.app_settings.exists()
        assert desktop.invoke("get_prerequisites") == ["git"]
        assert desktop.invoke("get_system_arch") in desktop.invoke("get_system_info")
        assert desktop.invoke("quit_app") is None


def test_the_do_not_track_option_is_stored_beside_the_other_preferences(user):
    stored = '{"skip_welcome": true, "later": [1]}'
    user.app_settings.parent.mkdir(parents=True)
    user.app_settings.write_text(stored)

    Desktop(user, environment={"QOB_DO_NOT_TRACK": "1"}).close()
    assert user.app_settings.read_text() == stored

    Desktop(user, do_not_track=True).close()
    assert json.loads(user.app_settings.read_text()) == {"skip_welcome": True, "later": [1], "usage_statistics": False}


@pytest.mark.parametrize("damaged", ["{damaged", "[]", '{"usage_statistics": false,}'])
def test_a_damaged_store_gives_the_defaults_and_is_kept_when_a_preference_changes(user, damaged):
    user.app_settings.parent.mkdir(parents=True)
    user.app_settings.write_text(damaged)
    Desktop(user, do_not_track=True).close()
    assert [path.name for path in user.app_settings.parent.iterdir()] == ["qob.json"]
    assert user.app_settings.read_text() == damaged

    backup = user.app_settings.with_name("qob.json.bak")
    with Desktop(user) as desktop:
        assert desktop.invoke("get_app_settings") == {
            "first_run": True,
            "skip_welcome": False,
            "usage_statistics": True,
        }
        desktop.invoke("save_app_settings", firstRun=False, skipWelcome=False, usageStatistics=True)
    desktop.wait_for_record(f"Starting {user.app_settings} anew; the old file is kept as {backup}, because")
    assert backup.read_text() == damaged
    assert json.loads(user.app_settings.read_text()) == {
        "first_run": False,
        "skip_welcome": False,
        "usage_statistics": True,
    }
