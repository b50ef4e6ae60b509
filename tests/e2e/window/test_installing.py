"""Each road to an installation, taken with the mouse."""

import tomllib
from pathlib import Path

from harness import wait_until
from sandbox import Stall, Status, archive_of


def statuses(user):
    return [(entry["name"], entry["status"]) for entry in user.installations()]


def assert_works(user, version):
    run = user.qob("run", "orvik.py --version && orvik.py build", version).check()
    assert run.stdout.endswith(f"QEV-ORVIK {version} (orvik-core 1.4.0)\nBuilt with qev-gcc 14.2.0\n")


def choose(page, step, *controls):
    for name in (*controls, "continue"):
        page.press(f"wizard-step-{step}", name)


def test_the_wizard_installs_what_was_chosen_in_each_of_its_steps(page, user, sandbox):
    base = user.home / "my frameworks"
    page.press("card-new")
    page.press("card-custom")
    choose(page, 3, "target-qev10")
    choose(page, 4, "version-v5.3.2", "version-v5.4.1")
    # The mirrors change places when their latencies arrive, those of the last list last.
    page.window.find('[data-id="pypi-mirrors"] .n-tag')
    choose(page, 5, f"mirror-{sandbox.mirror}")
    choose(page, 6, "tab-v5.4.1", "item-docs")
    choose(page, 7, "item-profiler")
    page.fill("install-path", base)
    choose(page, 8, "cleanup")

    fetch = Stall()
    sandbox.inject("git-upload-pack", fetch, method="POST", times=1)
    page.press("wizard-step-9", "start-installation")
    sandbox.wait_for_request("git-upload-pack", method="POST")
    assert page.text("installation-running", "activity-heading") == "Current activity"
    steps = page.window.script(
        "const list = document.querySelector('[data-id=wizard-steps]');"
        "return [getComputedStyle(list).opacity, list.querySelectorAll('button:enabled').length]"
    )
    assert float(steps[0]) < 1 and steps[1] == 0, "the step list looks and is out of use"
    page.press("home")  # Leads nowhere while the installation runs.
    fetch.release()

    assert page.wait_for_end_of_installation(), page.window.text()
    assert "v5.3.2, v5.4.1" in page.text("summary") and str(base) in page.text("summary")
    page.press("finish")
    page.press("save-configuration")
    page.window.answer_dialog(user.work / "saved.toml")
    page.wait_for("notice-success")

    assert statuses(user) == [("v5.3.2", "finished"), ("v5.4.1", "finished")]
    assert all(Path(entry["path"]).is_relative_to(base) for entry in user.installations())
    assert_works(user, "v5.4.1")
    assert [user.qob("run", "python -c 'import orvik_docs'", name).code for name in ("v5.3.2", "v5.4.1")] == [1, 0]
    assert (user.tools / "profiler").is_dir() and not (user.tools / "coprocessor").exists()
    assert sandbox.requests("qev-orvik.git/git-upload-pack", host="github") == []
    assert list(user.dist.glob("*.tar*")) == []
    assert tomllib.loads((user.work / "saved.toml").read_text())["orvik_versions"] == ["v5.3.2", "v5.4.1"]

    page.press("go-home")
    page.press("card-new")
    page.press("card-custom")
    page.wait_for("wizard-step-3")
    assert page.window.invoke("get_installation_path") == str(user.base)


def test_the_mirror_step_shows_a_login_hidden_and_keeps_the_whole_address(page, sandbox):
    with_login = sandbox.mirror.replace("://", "://me:s3 cret@")
    page.window.invoke("set_tools_mirror", mirror=with_login)
    page.press("card-new")
    page.press("card-custom")
    choose(page, 3, "target-qev10")
    choose(page, 4, "version-v5.4.1")

    page.window.find('[data-id="pypi-mirrors"] .n-tag')
    assert sandbox.mirror.replace("://", "://***@") in page.text("wizard-step-5", "tools-mirrors")
    assert "cret" not in page.window.text()
    assert "cret" not in page.window.script("return document.documentElement.outerHTML")
    choose(page, 5, f"mirror-{sandbox.mirror.replace('://', '://***@')}")
    page.wait_for("wizard-step-6")
    assert page.window.invoke("get_settings")["mirror"] == with_login


def test_the_easy_installation_downloads_a_package_that_can_be_deleted_afterwards(page, user):
    packages = user.logs.parent / "offline_archives"
    page.press("card-new")
    page.press("card-easy")
    page.press("version")
    page.press("version-v5.3.2")
    page.press("start-installation")

    assert page.wait_for_end_of_installation(), page.window.text()
    assert len(list(packages.iterdir())) == 1
    page.press("delete-archive")
    page.wait_for("archive-deleted")
    page.press("finish")

    page.wait_for("installation-v5.3.2")
    assert list(packages.iterdir()) == []
    assert_works(user, "v5.3.2")


def test_an_archive_chosen_in_the_native_dialog_is_installed_where_the_person_says(page, user, sandbox):
    archive, base = user.work / "offline.zst", user.home / "offline"
    archive.write_bytes(archive_of(archive.name, sandbox.offline_entries("v5.4.1")))
    page.press("card-new")
    page.press("card-offline")
    page.window.answer_dialog(archive)
    assert page.text("archive") == archive.name
    page.press("use-default-path")
    page.fill("install-path", base)
    page.press("start-installation")

    assert page.wait_for_end_of_installation(), page.window.text()
    assert str(base) in page.text("summary")
    page.press("finish")
    assert str(base / "v5.4.1") in page.text("installation-v5.4.1")
    assert_works(user, "v5.4.1")
    assert sandbox.requests("git-upload-pack") == sandbox.requests("/pypi/") == []


def test_a_failed_installation_shows_its_reason_and_can_be_repaired_from_the_dashboard(page, user, sandbox):
    settings = user.work / "settings.toml"
    settings.write_text('orvik_versions = ["v5.4.1"]\n')
    sandbox.inject("/releases/download/", Status(404))
    page.press("card-new")
    page.press("card-config")
    page.window.answer_dialog(settings)
    page.press("start-installation")

    assert not page.wait_for_end_of_installation()
    assert "404" in page.text("log")
    assert statuses(user) == [("v5.4.1", "in_progress")]

    sandbox.clear_faults()
    page.press("go-back")
    page.press("card-manage")
    assert page.text("installation-v5.4.1", "status") == "In progress"
    page.press("fix-version")
    page.press("fix-confirm")
    assert page.wait_for_end_of_installation(), page.window.text()
    page.press("finish")

    page.wait_for("installation-v5.4.1")
    assert not page.shows("status")
    assert_works(user, "v5.4.1")


def test_the_page_shows_what_an_installation_waits_for_until_the_other_run_lets_go(page, user, sandbox):
    sandbox.keep_tools("compiler")
    sandbox.inject("/compiler-", Stall(in_body=True), times=1)
    other = user.start(user.executable, "install", "-i", "v5.4.1")
    sandbox.wait_for_request("/compiler-")
    settings = user.work / "settings.toml"
    settings.write_text('orvik_versions = ["v5.3.2"]\n')
    page.press("card-new")
    page.press("card-config")
    page.window.answer_dialog(settings)
    page.press("start-installation")

    waiting = "waiting for another run of qob, which is installing compiler 14.2.0"
    wait_until(lambda: page.text("installation-running", "activity") == waiting, page.window.text)
    sandbox.clear_faults()

    assert page.wait_for_end_of_installation(), page.window.text()
    other.finish().check()
    assert statuses(user) == [("v5.4.1", "finished"), ("v5.3.2", "finished")]
