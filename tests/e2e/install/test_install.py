"""Installations that succeed. Each takes seconds, so each proves several things."""

import re
import time
import tomllib

import pytest

from sandbox import Status, Throttle


def installed_tools(folder):
    return {path.name for path in folder.iterdir() if path.is_dir()} - {"python"}


@pytest.mark.main_road
def test_the_defaults_give_a_working_environment_and_a_second_run_downloads_nothing(user, sandbox):
    run = user.qob("install").check()

    [entry] = user.installations()
    assert "Configuration saved successfully to qob_config.toml\n" in run.stdout
    assert (entry["name"], entry["status"]) == ("v5.4.1", "finished")
    assert entry["path"] == str(user.base / "v5.4.1/qev-orvik")
    assert run.stdout.endswith(f"source '{entry['activationScript']}'\n")
    assert "\x1b" not in run.output, "a bar was drawn into a pipe"
    assert f"ninja in {user.tools}/qev-ninja/1.12.1\n" in run.stderr
    assert all(f"Selected {label} mirror: " in run.stderr for label in ("ORVIK", "Tools", "PyPI"))
    assert installed_tools(user.tools) == set(sandbox.tools) - {"qemu-qev", "legacy-flasher", "usb-bridge"}
    assert user.changes_outside(user.installation_folders) == []
    session = 'source "$0" && orvik.py --version && orvik.py build && cat "$QEV_OPENOCD_HOME"/scripts/*'
    shell = user.run("bash", "-ic", session.replace(" && ", "\n"), entry["activationScript"]).check()
    assert shell.stdout.endswith("QEV-ORVIK v5.4.1 (orvik-core 1.4.0)\nBuilt with qev-gcc 14.2.0\nadapter speed 4000\n")
    assert "cooking" in (user.tools / "kepplet.log").read_text()

    sandbox.forget_requests()
    again = user.qob("install", "-c", "qob_config.toml").check()
    assert "ORVIK path already present; continuing" in again.stderr
    asked = {request.path.rpartition("/")[2] for request in sandbox.requests()}
    assert asked <= {"requirements.json", "tools.json", "track"}
    assert [each["status"] for each in user.installations()] == ["finished"]

    before = user.installations()
    assert "is already installed" in user.qob("install", "-p", f"{entry['path']}/").check().stderr
    assert user.installations() == before
    moved = user.work / "moved"
    moved.mkdir()
    user.installations_file.rename(moved / user.installations_file.name)
    (user.work / "moved.toml").write_text(f"qev_orvik_json_path = '{moved}'")
    again = user.qob("install", "-c", "moved.toml", "-p", entry["path"]).check()
    assert f"The ORVIK at path '{entry['path']}' is already installed" in again.stderr
    assert not user.installations_file.exists()


@pytest.mark.main_road
def test_two_versions_get_their_own_choices_under_an_awkward_folder(user, sandbox):
    base = user.home / "it's $(x) 中文"
    keepsake = user.home / "downloads/mine.txt"
    keepsake.parent.mkdir()
    keepsake.write_text("mine")
    saved_into = user.work / "saved"
    saved_into.mkdir()
    (user.work / "given.toml").write_text(
        """wizard_all_questions = true
        orvik_features_per_version = { "v5.4.1" = ["docs", "unknown"] }
        orvik_tools_per_version = { "v5.4.1" = ["profiler"], "v5.3.2" = [] }"""
    )

    run = user.qob(
        *("-l", "cn", "install", "-c", "given.toml", "-i", "v5.4.1,v5.3.2", "-t", "QEV30", "-p", base),
        *("--cleanup", "true", "--config-file-save-path", saved_into),
        *("--tool-install-folder-name", "tools", "--tool-download-folder-name", keepsake.parent),
    ).check()

    assert [(each["name"], each["status"]) for each in user.installations()] == [
        ("v5.4.1", "finished"),
        ("v5.3.2", "finished"),
    ]
    required = {"compiler", "debugger", "openocd-qev10", "qev-rom-elfs", "coprocessor", "qev-ninja"}
    assert installed_tools(base / "v5.4.1/tools") == required | {"profiler"}
    assert installed_tools(base / "v5.3.2/tools") == required
    assert "Built with qev-gcc" in user.qob("run", "python -c 'import orvik_docs' && orvik.py build", "v5.4.1").stdout
    assert "QEV-ORVIK v5.3.2" in user.qob("run", "orvik.py --version", "v5.3.2").check().stdout
    assert list(keepsake.parent.iterdir()) == [keepsake]
    started, finished = (each for each in sandbox.telemetry() if each["eventName"].startswith("install_"))
    assert (started["eventName"], started["sessionId"]) == ("install_started", finished["sessionId"])
    assert set(finished["installationIds"]) == {each["id"] for each in user.installations()}
    told = {"outcome": "success", "versions": ["v5.4.1", "v5.3.2"], "featureCount": 2, "toolCount": 1, "targetCount": 1}
    assert {key: finished[key] for key in told} == told
    assert str(user.home) not in str(sandbox.telemetry())
    assert f"配置已成功保存到 {saved_into / 'qob_config.toml'}\n" in run.stdout
    saved = tomllib.loads((saved_into / "qob_config.toml").read_text())
    assert saved["orvik_features_per_version"] == {"v5.4.1": ["docs"], "v5.3.2": ["core"]}
    assert not sandbox.requests(host="mirror"), "mirrors were measured although there was a settings file"


def test_neither_unreachable_catalogues_nor_unsaved_settings_lose_what_was_asked_for(user, sandbox):
    for catalogue in ("tools/requirements.json", "tools/tools.json"):
        sandbox.inject(catalogue, Status(503))
    (user.work / "file").touch()

    run = user.qob(
        *("install", "-i", "v5.4.1", "--orvik-features", "ide", "--orvik-tools", "profiler"),
        *("--config-file-save-path", "file/settings.toml", "--skip-components-download", "true"),
    ).check(1)

    assert run.stderr.splitlines()[-1].startswith("Error executing CLI: Configuration save failed ")
    assert [each["status"] for each in user.installations()] == ["finished"]
    user.qob("run", "python -c 'import orvik_ide' && qev-prof").check()
    assert not {"qemu-qev", "legacy-flasher"} & installed_tools(user.tools)


def test_a_versions_list_that_trickles_in_is_given_up_at_its_deadline_for_the_built_in_one(user, sandbox):
    sandbox.inject("orvik_versions.json", Throttle(1))

    started = time.monotonic()
    run = user.qob("install", "-t", "qev10").check()

    # The deadline is 30 seconds; the rest of the run takes some seconds more.
    assert time.monotonic() - started < 75
    url = f"{sandbox.download_server}/dl/qev-orvik/orvik_versions.json"
    assert re.search(f"Error downloading ORVIK versions from {re.escape(url)}: .*timed out.*Using cached", run.stderr)
    assert [(entry["name"], entry["status"]) for entry in user.installations()] == [("v5.4.1", "finished")]


def test_a_version_named_like_a_branch_keeps_its_scripts_beside_the_others_and_takes_them_along(user):
    user.qob("install", "-i", "release/v5.4", "-t", "qev10", "--skip-components-download", "true").check()

    [entry] = user.installations()
    assert (entry["name"], entry["path"]) == ("release/v5.4", str(user.base / "release/v5.4/qev-orvik"))
    assert entry["activationScript"] == str(user.tools / "activate_orvik_release_v5.4.sh")
    assert (user.tools / "deactivate_orvik_release_v5.4.sh").is_file()
    assert "QEV-ORVIK v5.4.2-dev" in user.qob("run", "orvik.py --version", "release/v5.4").check().stdout

    user.qob("remove", "release/v5.4").check()
    assert not [path.name for path in user.tools.iterdir() if "orvik_release" in path.name]
