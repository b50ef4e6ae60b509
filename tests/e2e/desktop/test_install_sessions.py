"""One installation at a time, and one report of its outcome."""

import pytest

from harness import Desktop
from sandbox import Stall


def reports(sandbox):
    return sorted(sandbox.telemetry(), key=lambda event: event["eventName"], reverse=True)


def test_a_failure_is_reported_with_the_counts_of_the_settings(sandbox, desktop):
    desktop.invoke("set_versions", versions=["v5.4.1"])
    desktop.invoke("set_selected_features_per_version", featuresMap={"a": ["1", "2"], "b": ["3", "4", "5"]})
    desktop.error_of("fix_installation", id="unknown")
    desktop.close()

    started, finished = reports(sandbox)
    assert (started["eventName"], started["interface"], started["mode"]) == ("install_started", "gui", "fix")
    assert (finished["sessionId"], finished["outcome"]) == (started["sessionId"], "failure")
    assert (finished["featureCount"], finished["versions"]) == (5, ["v5.4.1"])
    assert "toolCount" not in finished


@pytest.mark.parametrize("locale, refusal", [("en", "An installation is already running."), ("cn", "已有安装正在进行。")])
def test_a_second_installation_is_refused_and_closing_abandons_the_first(sandbox, any_desktop, locale, refusal):
    any_desktop.invoke("set_locale", locale=locale)
    sandbox.inject("/dl/qob/", Stall())
    any_desktop.begin("start_simple_offline_setup", version="v5.4.1")
    sandbox.wait_for_request("/dl/qob/")
    for command in ("start_installation", "fix_installation"):
        assert any_desktop.error_of(command, id="any") == refusal
    any_desktop.close()

    started, finished = reports(sandbox)
    assert (finished["sessionId"], finished["mode"]) == (started["sessionId"], "simple")
    assert (finished["errorKind"], finished["failureClass"]) == ("app_closed", "user")


@pytest.mark.parametrize(
    "stored, environment",
    [
        ('{"usage_statistics": false}', {}),
        ('{"usage_statistics": "yes"}', {}),
        ('{"usage_statistics": false,}', {}),
        ("{}", {"QOB_DO_NOT_TRACK": "1"}),
    ],
)
def test_no_session_opens_after_an_opt_out(sandbox, user, stored, environment):
    user.app_settings.parent.mkdir(parents=True)
    user.app_settings.write_text(stored)
    with Desktop(user, environment=environment) as desktop:
        desktop.error_of("fix_installation", id="unknown")
    desktop.wait_for_record("not tracking this install")
    assert sandbox.telemetry() == []
