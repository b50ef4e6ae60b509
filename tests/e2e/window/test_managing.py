"""Looking after installed versions, with the mouse."""

import json

from harness import Page, Window, wait_until
from harness.recorded import checkout, install, names
from sandbox import Stall


def test_a_renamed_version_is_given_another_feature_by_a_repair(user, display, sandbox):
    user.qob("install", "-i", "v5.3.2").check()
    [entry] = user.installations()
    name = "mine β"

    with Window(user, display) as window:
        page = Page(window)
        page.press("card-manage")
        page.press("rename-version")
        page.fill("new-name", name)
        page.press("rename-confirm")
        page.press(f"installation-{name}", "fix-version")
        assert f"reinstall {name}?" in page.text("fix-dialog")
        page.press("fix-cancel")

        python = Stall()
        sandbox.inject("constraints", python)
        for control in ("list-features", "add-open", "addition-docs", "add-confirm"):
            page.press(control)
        # All reports before the stalled request come within a moment of the start, and the view must not miss them.
        wait_until(lambda: page.text("percentage") != "0%")
        assert "Current activity" in page.text("installation-running")
        python.release()
        assert page.wait_for_end_of_installation(), window.text()
        assert entry["path"] in page.text("summary")

    assert [(each["name"], each["status"]) for each in user.installations()] == [(name, "finished")]
    run = user.qob("run", "python -c 'import orvik_docs' && orvik.py build", name).check()
    assert "Built with qev-gcc" in run.stdout


def test_versions_are_removed_one_by_one_or_all_at_once_but_only_when_confirmed(user, display):
    install(user, "unfinished", "first", "second", "third")
    content = json.loads(user.installations_file.read_text())
    content["orvikInstalled"][0]["status"] = "in_progress"
    user.installations_file.write_text(json.dumps(content))

    def assert_left(*expected):
        assert names(user) == list(expected)
        assert sum(checkout(user, number).exists() for number in range(4)) == len(expected)

    with Window(user, display) as window:
        page = Page(window)
        page.press("incomplete-unfinished", "incomplete-delete")
        page.wait_until_gone("incomplete-dialog")
        assert_left("first", "second", "third")

        page.press("card-manage")
        page.press("installation-first", "remove-version")
        page.press("remove-cancel")
        page.press("installation-second", "remove-version")
        page.press("remove-confirm")
        page.wait_until_gone("installation-second")
        page.press("purge-all")
        page.press("purge-confirm")
        page.press("purge-confirmed")
        assert_left("first", "third")

        page.press("purge-confirm")
        page.wait_for("no-installations")
        assert_left()


def test_installations_that_cannot_be_read_are_not_taken_for_none(user, display):
    install(user, "known", "strange")
    content = json.loads(user.installations_file.read_text())
    content["orvikInstalled"][1]["status"] = "retired"
    user.installations_file.write_text(json.dumps(content))

    with Window(user, display) as window:
        page = Page(window)
        page.press("card-manage")
        assert "unknown variant `retired`" in page.text("installations-unreadable")
        assert not page.shows("no-installations") and not page.shows("purge-all")


def test_an_installation_that_another_run_is_at_is_left_to_it_and_the_repair_of_another_says_what_it_waits_for(
    user, display, sandbox
):
    user.qob("install", "-i", "v5.4.1").check()
    content = json.loads(user.installations_file.read_text())
    content["orvikInstalled"][0]["status"] = "in_progress"
    user.installations_file.write_text(json.dumps(content))
    # Held where it works on the environment that both share, at the constraints, which it would skip if it had them.
    for constraints in user.tools.glob("qevorvik.constraints.*"):
        constraints.unlink()
    sandbox.forget_requests()
    sandbox.inject("/qevorvik.constraints.", Stall(in_body=True), times=1)
    other = user.start(user.executable, "install", "-i", "v5.4.1", "-p", user.home / "elsewhere")
    sandbox.wait_for_request("/qevorvik.constraints.")

    with Window(user, display) as window:
        page = Page(window)
        page.wait_for("incomplete-dialog")
        count = "return document.querySelectorAll(arguments[0]).length"
        shown = [
            window.script(count, f'[data-id="incomplete-v5.4.1"] [data-id="incomplete-{control}"]')
            for control in ("at-work", "fix", "delete")
        ]
        assert shown == [1, 1, 1] and window.script(count, '[data-id="incomplete-v5.4.1"]') == 2
        assert page.text("incomplete-at-work") == "Another run of qob is installing or repairing it: let that run end"
        page.press("incomplete-v5.4.1", "incomplete-fix")
        venv = user.tools / "python/v5.4.1/venv"
        waiting = f"waiting for another run of qob, which is working on the Python environment at {venv}"
        wait_until(lambda: page.text("installation-running", "activity") == waiting, window.text)
        sandbox.clear_faults()
        assert page.wait_for_end_of_installation(), window.text()

    other.finish().check()
    assert [entry["status"] for entry in user.installations()] == ["finished", "finished"]
