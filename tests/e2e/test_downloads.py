"""Requests against real servers: downloads, certificates, proxies, mirrors and the catalogues."""

import hashlib
from functools import partial
import json
import random
import re

import pytest

from sandbox import CutShort, Delay, Endless, HangUp, LongerLength, NoLength, Password, Redirect, Stall, Status

BODY = random.Random(1).randbytes(300_000)
DIGEST = hashlib.sha256(BODY).hexdigest()


def fetch(user, *arguments, **options):
    """The probe's result and its log."""
    run = user.probe("fetch", *arguments, **options)
    run.check()
    return json.loads(run.stdout), run.stderr


def refusal(user, *arguments, **options):
    run = user.probe("fetch", *arguments, **options)
    run.check(1)
    return run.stderr


def download(user, url, *name, attempts=1):
    return fetch(user, "download", url, user.work, attempts, *name)


def test_a_download_follows_redirects_and_reports_its_bytes(sandbox, any_user):
    sandbox.inject("/moved/", Redirect(sandbox.publish("/files/real", BODY)))
    result, _ = download(any_user, f"{sandbox.mirror}/moved/tool 中文.zip")
    assert (any_user.work / "tool 中文.zip").read_bytes() == BODY
    assert result["sha256"] == DIGEST
    assert result["events"][-2:] == [[len(BODY), len(BODY)], "complete"]

    sandbox.inject("/files/real", NoLength())
    result, _ = download(any_user, f"{sandbox.mirror}/files/real")
    assert result["events"][-2:] == [[len(BODY), None], "complete"]


def test_a_download_starts_afresh_after_each_fault(sandbox, any_user):
    url = sandbox.publish("/files/tool", BODY)
    sandbox.inject("/files/tool", CutShort(), times=1)
    sandbox.inject("/files/tool", Status(503), times=1)
    result, log = download(any_user, url, attempts=3)
    assert (any_user.work / "tool").read_bytes() == BODY
    assert result["sha256"] == DIGEST
    assert f"Retry 2/3 for {url} in 2.0s" in log
    assert f"Download attempt 2/3 failed for {url}: HTTP error: 503 Service Unavailable" in log
    assert f"Retry 3/3 for {url} in 4.0s" in log


@pytest.mark.parametrize(
    "fault, error",
    [
        (Status(404), "HTTP error: 404 Not Found"),
        (HangUp(), "Empty reply"),
        (Redirect("/files/tool"), "too many redirects"),
        (Redirect("file:///etc/passwd"), "no host"),
        (Redirect("ftp://127.0.0.1/tool"), '"ftp"'),
    ],
)
def test_a_failed_request_leaves_an_older_file_alone(sandbox, user, fault, error):
    url = sandbox.publish("/files/tool", BODY)
    sandbox.inject("/files/tool", fault)
    (user.work / "tool").write_text("older")
    result, log = download(user, url, attempts=0)
    assert error in result["error"]
    assert result["events"] == [f"All 1 attempts failed for {url}: {result['error']}"]
    assert "Retry" not in log
    assert (user.work / "tool").read_text() == "older"


def test_a_name_that_leaves_the_directory_is_refused_without_a_request(sandbox, user):
    result, _ = download(user, sandbox.publish("/files/tool", BODY), "../tool")
    assert "Invalid file name" in result["error"]
    assert sandbox.requests() == []


def test_a_full_disk_fails_the_download(sandbox, user):
    result, _ = fetch(user, "download", sandbox.publish("/files/tool", BODY), "/dev", 1, "full")
    assert "No space left" in result["error"]


def test_a_password_reaches_its_own_server_and_nothing_else(sandbox, user):
    url = sandbox.publish("/files/tool", BODY).replace("://", "://ada:secret@")
    sandbox.inject("/files/tool", Password("ada", "secret"), times=1)
    sandbox.inject("/files/tool", Redirect(f"{sandbox.mirror}/files/tool"), times=1)
    for _ in range(2):
        result, log = download(user, url)
        assert result["sha256"] == DIGEST
        assert "secret" not in log
    assert "Authorization" not in sandbox.requests(host="mirror")[0].headers


def test_a_password_follows_a_redirect_within_its_server(sandbox, user):
    real = sandbox.publish("/files/real", BODY)
    sandbox.inject("/files/real", Password("ada", "p/ss"))
    sandbox.inject("/files/moved", Redirect(real))
    result, _ = download(user, real.replace("real", "moved").replace("://", "://ada:p%2Fss@"))
    assert result.get("sha256") == DIGEST


def test_a_server_that_stalls_is_given_up(sandbox, any_user):
    url = sandbox.publish("/files/text", "some text")
    sandbox.inject("/files/text", Stall(in_body=True))
    assert "too slow" in refusal(any_user, "get-impatiently", url)


def test_requests_share_a_connection(sandbox, user):
    url = sandbox.publish("/files/text", "text")
    assert fetch(user, "get", url, url)[0] == ["text", "text"]
    assert len({request.client_port for request in sandbox.requests()}) == 1


@pytest.mark.parametrize("https", [True])
def test_only_a_trusted_certificate_is_accepted(sandbox, any_user):
    url = sandbox.publish("/files/text", "text")
    assert "certificate" in refusal(any_user, "get", url, environment={"SSL_CERT_FILE": None})
    assert sandbox.requests() == []
    assert fetch(any_user, "get", url)[0] == ["text"]


@pytest.mark.parametrize(
    "https, variable, other", [(False, "http_proxy", "https_proxy"), (True, "HTTPS_PROXY", "http_proxy")]
)
def test_the_proxy_variables_are_obeyed(sandbox, any_user, variable, other):
    url, proxy = sandbox.publish("/files/text", "text"), sandbox.start_proxy()
    for environment, proxied in [
        ({other: proxy.url}, 0),
        ({variable: proxy.url, "no_proxy": "127.0.0.1"}, 0),
        ({variable: proxy.url}, 1),
    ]:
        assert fetch(any_user, "get", url, environment=environment)[0] == ["text"]
        assert len(proxy.requests) == proxied


def test_mirrors_are_ranked_by_a_head_request_to_their_origin(sandbox, any_user):
    sandbox.inject("/", Delay(1), host="github")
    candidates = [f"{sandbox.github}/a", f"{sandbox.mirror}/b", f"{sandbox.mirror}/c"]
    entries, _ = fetch(any_user, "latency", *candidates)
    assert entries[-1]["url"] == candidates[0]
    assert entries[-1]["latency"] >= 1000
    assert [(request.method, request.path) for request in sandbox.requests()] == [("HEAD", "/")] * 3
    assert len({request.client_port for request in sandbox.requests(host="mirror")}) == 2


def test_one_failed_head_request_has_every_mirror_measured_with_get(sandbox, user):
    sandbox.inject("/", Status(404), host="github")
    sandbox.inject("/", Stall(), host="pypi")
    sandbox.inject("/", Status(200), host="mirror")
    entries, log = fetch(user, "latency", sandbox.github, "no address", sandbox.pypi, sandbox.mirror)
    assert [(entry["url"], entry["latency"] is None) for entry in entries] == [
        (sandbox.mirror, False),
        (sandbox.github, True),
        ("no address", True),
        (sandbox.pypi, True),
    ]
    assert [request.method for request in sandbox.requests()] == ["HEAD", "GET", "GET", "GET"]
    assert f"Mirror ping failed for {sandbox.github}: 404" in log


def test_the_versions_list_is_taken_whatever_its_status_and_else_the_built_in_one(sandbox, any_user):
    served = {"VERSIONS": [{"name": "v9.9"}], "ORVIK_TARGETS": [], "RELEASES": {}}
    sandbox.inject("orvik_versions.json", Status(500, served), times=1)
    versions, log = fetch(any_user, "versions")
    assert ([version["name"] for version in versions], log) == (["v9.9"], "")
    assert sandbox.requests()[0].headers["User-Agent"] == "qev-orvik-installer"

    sandbox.inject("orvik_versions.json", Status(404))
    versions, log = fetch(any_user, "versions")
    assert versions
    assert "Using cached versions." in log


@pytest.mark.parametrize(
    "make_fault, sizes",
    [
        (Endless, r"\d+ bytes arrived, more than the 8388608 expected"),
        (partial(LongerLength, 9 << 20), r"the server announces 9437184 bytes, more than the 8388608 expected"),
    ],
    ids=["endless", "longer length"],
)
def test_a_versions_list_beyond_its_bound_is_cut_off_and_the_built_in_one_taken(sandbox, any_user, make_fault, sizes):
    fault = sandbox.inject("orvik_versions.json", make_fault())
    versions, log = fetch(any_user, "versions")
    assert versions
    url = f"{sandbox.download_server}/dl/qev-orvik/orvik_versions.json"
    assert re.search(f"Error downloading ORVIK versions from {re.escape(url)}: {sizes}. Using cached versions.", log)
    assert fault.sent < 24 << 20


def test_a_download_beyond_its_stated_size_is_ended_at_once_and_leaves_no_part(sandbox, user):
    url, size = sandbox.publish("/files/tool", BODY), len(BODY)
    (user.work / "tool").write_text("older")
    for fault, error, older_stays in [
        (LongerLength(size + 1), f"the server announces {size + 1} bytes", True),
        (Endless(), r"\d+ bytes arrived", False),
    ]:
        sandbox.inject("/files/tool", fault, times=1)
        result, log = download(user, url, "tool", size, attempts=3)
        assert re.fullmatch(f"tool: {error}.*, more than the {size} expected", result["error"])
        assert result["events"][-1] == f"Download failed for {url}: {result['error']}"
        assert "Retry" not in log
        assert (user.work / "tool").exists() == older_stays
    assert download(user, url, "tool", size)[0]["sha256"] == DIGEST


@pytest.mark.parametrize(
    "operation, file, name", [("tools", "tools", "compiler"), ("features", "requirements", "core")]
)
def test_a_catalogue_tells_an_error_page_from_a_failed_request(sandbox, user, operation, file, name):
    url = f"{sandbox.environment()['QOB_GITHUB_RAW']}/vantrel/qev-orvik/v5.4.1/tools/{file}.json"
    assert name in [record["name"] for record in fetch(user, operation, url)[0]]
    sandbox.inject(".json", Status(404), times=1)
    assert "JSON parsing error: " in refusal(user, operation, url)
    sandbox.inject(".json", CutShort())
    assert "HTTP error: " in refusal(user, operation, url)
