"""The repository fetch, through its probe. The system's git is the judge of what it leaves."""

import os
import re
import subprocess

import pytest

from sandbox import CutShort, File, Link, Password, Redirect, Stall, Status, Submodule
from sandbox.framework import FRAMEWORK

TOOL = "components/qevtool_py/qevtool"
NESTED = f"{TOOL}/vendor/tinycrc"
RADIO = "components/radio"
FALLBACK = "falling back to system git"
NO_SYSTEM_GIT = {"PATH": "/nowhere"}


def checkout_of(user):
    return user.work / "版本 1" / "orvik"


def fetch(user, version="v5.4.1", *options, **how):
    return user.probe("git", "fetch", checkout_of(user), version, *options, **how)


def git(folder, *arguments):
    command = ["git", "-C", folder, *arguments]
    return subprocess.check_output(command, env={"PATH": os.defpath, "GIT_CONFIG_NOSYSTEM": "1"}).decode()[:-1]


def progress_of(outcome):
    return re.findall(r"^progress (.*)$", outcome.stdout, re.MULTILINE)


def version_for(sandbox, kind):
    """A version of that kind, and its commit."""
    reference = {"tag": "v5.4.1", "branch": "release/v5.4", "commit": "v5.3.2"}[kind]
    commit = sandbox.repository(FRAMEWORK).resolve(reference)
    return commit if kind == "commit" else reference.replace("/", "-"), commit


def assert_whole(user):
    checkout = checkout_of(user)
    for submodule in (TOOL, NESTED, RADIO):
        assert (checkout / submodule / "REVISION").read_text() == "pinned\n"
        git(checkout / submodule, "fsck", "--strict")
    git(checkout, "fsck", "--strict")
    assert git(checkout, "status", "--porcelain", "--ignore-submodules=none") == ""
    assert [line[0] for line in git(checkout, "submodule", "status", "--recursive").splitlines()] == [" "] * 3
    assert list(checkout.parent.iterdir()) == [checkout]


def assert_built_in(user, outcome):
    assert FALLBACK not in outcome.check().stdout
    assert_whole(user)


def assert_nothing_left(user):
    assert list(checkout_of(user).parent.iterdir()) == []


@pytest.mark.parametrize("kind", ["tag", "branch", "commit"])
def test_the_built_in_client_brings_a_version_with_its_nested_submodules(sandbox, any_user, kind):
    version, commit = version_for(sandbox, kind)
    assert_built_in(any_user, fetch(any_user, version))

    checkout = checkout_of(any_user)
    assert (checkout / ".git/HEAD").read_text() == f"{commit}\n"
    assert git(checkout, "rev-parse", "--is-shallow-repository") == str(kind != "commit").lower()
    assert git(checkout / NESTED, "rev-list", "--count", "HEAD") == "1"
    wanted = {"tag": ["v5.4.1"], "branch": ["release/v5.4", "origin/release/v5.4"]}
    assert kind == "commit" or git(checkout, "for-each-ref", "--format=%(refname:short)").split() == wanted[kind]
    assert any_user.probe("git", "hash", checkout).check().stdout == f"{commit[:7]}\n"
    any_user.probe("git", "hash", checkout / "tools").check(1)


def test_a_fetch_reports_in_order_and_leaves_the_layout_of_git(sandbox, any_user):
    outcome = fetch(any_user).check()

    steps = [f"{name}:{step}" for name in (TOOL, "vendor/tinycrc", RADIO) for step in (0, 20, 30, 40, 70, "end")]
    assert progress_of(outcome) == [":50", ":90", *steps, ":end"]
    assert "版本 1/orvik/.git/modules/components/radio" in outcome.stdout.replace("\\", "/")
    assert ".qob-" not in outcome.stdout
    assert len({request.client_port for request in sandbox.requests()}) == 1

    checkout = checkout_of(any_user)
    modules = checkout / ".git/modules"
    assert (checkout / RADIO / ".git").read_text() == f"gitdir: ../../.git/modules/{RADIO}\n"
    assert (modules / RADIO / "gitdir").read_text() == f"../../../../{RADIO}\n"
    assert git(checkout / NESTED, "rev-parse", "--git-dir") == str(modules / TOOL / "modules/vendor/tinycrc")
    link, script = checkout / "docs/index.md", checkout / "tools/check.sh"
    if any_user.is_windows:
        assert link.read_text() == "../README.md"
    else:
        assert os.readlink(link) == "../README.md" and os.access(script, os.X_OK)


def test_the_index_describes_the_files_as_they_were_written(user):
    fetch(user, "v5.4.1", "submodules=no").check()
    checkout = checkout_of(user)
    facts = (checkout / "README.md").stat()
    entry = git(checkout, "ls-files", "--debug", "README.md")
    assert "mtime: {}:{}\n".format(*divmod(facts.st_mtime_ns, 10**9)) in entry and f"size: {facts.st_size}\t" in entry
    assert list((checkout / RADIO).iterdir()) == []


def test_odd_submodules_neither_fail_the_fetch_nor_bend_the_configuration(sandbox, user):
    inner = sandbox.new_repository("me/inner")
    path, url = ' a#b;"c"\n[core]\n\tfsmonitor = evil', inner.url
    quoted = path.replace('"', '\\"').replace("\n", "\\n")
    gitmodules = "".join(
        f'[submodule "{name}"]\npath = "{where}"\nurl = {url}\n'
        for name, where in [("gone", "gone"), ('o\\"dd', quoted), ("again", quoted)]
    )
    entries = [File(".gitmodules", gitmodules), Submodule(path, url, inner.commit([File("f"), Link("l", "f")]))]
    sandbox.new_repository("me/odd").commit(entries)

    outcome = fetch(user, "master", "stub=me/odd", environment=NO_SYSTEM_GIT).check()
    assert "No commit entry found for submodule gone at path gone" in outcome.stdout
    assert [step for step in progress_of(outcome) if step.startswith("again")] == [
        f"again:{step}" for step in (0, 20, 70, "end")
    ]
    checkout = checkout_of(user)
    assert git(checkout, "config", "--get", 'submodule.o"dd.path') == path
    assert git(checkout / path, "config", "--get", "core.worktree") == f"../../../{path}"
    assert git(checkout / path, "status", "--porcelain") == ""


def test_a_submodule_whose_name_and_path_end_in_blanks_is_fetched_and_reopened(sandbox, user):
    inner = sandbox.new_repository("me/inner")
    path = "lib \t "
    gitmodules = f'[submodule "{path}"]\npath = "{path}"\nurl = {inner.url}\n'
    commit = inner.commit([File("f", "inner\n")])
    sandbox.new_repository("me/blank").commit([File(".gitmodules", gitmodules), Submodule(path, inner.url, commit)])

    fetch(user, "master", "stub=me/blank", environment=NO_SYSTEM_GIT).check()
    checkout = checkout_of(user)
    assert (checkout / path / "f").read_text() == "inner\n"
    assert user.probe("git", "hash", checkout / path).check().stdout == f"{commit[:7]}\n"
    assert git(checkout / path, "rev-parse", "--git-dir") == str(checkout / ".git/modules" / path)
    assert git(checkout / path, "status", "--porcelain") == ""
    assert git(checkout, "submodule", "status").startswith(" ")


def test_a_hostile_tree_is_refused_before_anything_is_written(sandbox, any_user):
    outside = any_user.work / "outside"
    outside.mkdir()
    names = ["..", ".git", ".GIT. ", "GIT~1", "a\\..\\..", "c:", *([". ."] if any_user.is_windows else [])]
    trees = [[File(f"{name}/config", "evil")] for name in names]
    trees += [[Link("a", str(outside)), File("a/evil")], [Link(".gitmodules", "/etc/passwd")]]
    for entries in trees:
        sandbox.new_repository("me/evil").commit(entries)
        environment = {} if any_user.is_windows else NO_SYSTEM_GIT
        outcome = fetch(any_user, "master", "stub=me/evil", environment=environment).check(1)
        assert "Failed to checkout reference: Refusing tree entry" in outcome.stderr
        assert_nothing_left(any_user)
    assert list(outside.iterdir()) == []


@pytest.mark.parametrize("kind", ["file", "folder"])
def test_a_destination_that_holds_data_is_refused_and_untouched(sandbox, any_user, kind):
    mine = checkout_of(any_user) / ("README.md" if kind == "folder" else "")
    mine.parent.mkdir(parents=True)
    mine.write_text("mine")
    outcome = fetch(any_user).check(1)
    assert outcome.stderr.startswith("[held data] libgit2 clone failed and destination")
    assert "Original error: Failed to prepare clone: " in outcome.stderr
    assert [path for path in any_user.work.rglob("*") if path.is_file()] == [mine] and mine.read_text() == "mine"
    assert sandbox.requests() == []


def test_a_relative_link_to_an_empty_folder_is_filled(user):
    checkout_of(user).mkdir(parents=True)
    (user.work / "link").symlink_to(checkout_of(user))
    assert_built_in(user, user.probe("git", "fetch", "link", "v5.4.1"))
    assert (user.work / "link").is_symlink()


def test_each_fetch_survives_two_faults(sandbox, any_user):
    sandbox.inject("qev-orvik.git/info/refs", Status(503), times=1)
    sandbox.inject("qev-orvik.git/git-upload-pack", CutShort(), times=1)
    sandbox.inject("radio.git/git-upload-pack", CutShort(), times=2)
    outcome = fetch(any_user)
    assert_built_in(any_user, outcome)
    assert "Attempt 1 failed: Failed to fetch: the server answered 503 Service Unavailable" in outcome.stdout
    assert re.findall(r"retrying in (\w+)", outcome.stdout) == ["500ms", "1s"] * 2


@pytest.mark.parametrize(
    "version, cause",
    [
        ("release-v9", "Failed to checkout reference: Could not find branch 'release/v9': "),
        ("v9", "Failed to checkout reference: reference 'refs/tags/v9' not found"),
        ("9" * 40, "git CLI error: git fetch failed while resolving commit|git CLI error: git checkout failed"),
        (
            "v5.4.1",
            "Submodule update failed: fetch_single_commit_to_modules failed after 3 attempts: Failed to connect",
        ),
    ],
    ids=["branch", "tag", "commit", "nested submodule"],
)
def test_when_both_clients_miss_something_the_fetch_fails_and_leaves_nothing(sandbox, user, version, cause):
    sandbox.inject("tinycrc.git", Status(404))
    outcome = fetch(user, version).check(1)
    assert outcome.stderr.startswith("Both libgit2 and system git failed to clone QEV-ORVIK. libgit2 error: ")
    assert re.search(cause, outcome.stderr) and "% (" not in outcome.stderr and ".qob-" not in outcome.output
    assert progress_of(outcome)[-1] == ":end"
    assert_nothing_left(user)


@pytest.mark.parametrize("client", ["built-in", "system"])
def test_a_killed_fetch_leaves_no_checkout_and_the_next_one_succeeds(sandbox, user, client):
    if client == "system":
        sandbox.inject("", Status(500), agent="libgit2")
    sandbox.inject("radio.git", Stall())
    running = user.start(user.probe_executable("git"), "fetch", checkout_of(user), "v5.4.1")
    sandbox.wait_for_request("radio.git")
    running.kill()
    assert list(checkout_of(user).glob("*")) == []
    sandbox.clear_faults()
    assert_built_in(user, fetch(user))


def test_a_mirror_with_a_password_serves_everything_and_its_password_is_never_shown(sandbox, any_user):
    sandbox.stop("github")
    sandbox.inject("qev-orvik.git/info/refs", Redirect(f"{sandbox.mirror}/moved.git/info/refs"), times=1)
    sandbox.inject("", Password("me", "s3cret"))
    outcome = fetch(any_user, "v5.4.1", "mirror=" + sandbox.mirror.replace("://", "://me:s3cret@"))
    assert_built_in(any_user, outcome)
    assert "s3cret" not in outcome.output and "://***@" in outcome.stdout


# The system's git reads the netrc file by itself.
@pytest.mark.parametrize("client, given_in", [("built-in", "address"), ("built-in", "netrc"), ("system", "address")])
def test_a_login_from_the_address_or_the_netrc_file_serves_both_clients_and_is_stored_nowhere(
    sandbox, user, client, given_in
):
    if client == "system":
        sandbox.inject("", Status(500), agent="libgit2")
    sandbox.inject("", Password("me", "s3cret"))
    (user.home / ".gitconfig").write_text("[credential]\n\thelper = store\n")
    mirror = sandbox.mirror
    if given_in == "netrc":
        (user.home / ".netrc").write_text("machine 127.0.0.1 login me password s3cret\n")
    else:
        mirror = mirror.replace("://", "://me:s3cret@")

    assert (FALLBACK in fetch(user, "v5.4.1", "mirror=" + mirror).check().stdout) == (client == "system")

    assert_whole(user)
    files = [path for path in user.root.rglob("*") if path.is_file() and path.name != ".netrc"]
    assert [path for path in files if b"s3cret" in path.read_bytes()] == []


def test_a_repository_that_has_moved_is_followed(sandbox, user):
    moved = f"{sandbox.mirror}/{FRAMEWORK}.git/info/refs?service=git-upload-pack"
    sandbox.inject("vantrel/old-name.git/info/refs", Redirect(moved))
    assert_built_in(user, fetch(user, "v5.4.1", "stub=vantrel/old-name"))


@pytest.mark.parametrize("https", [False, True])
def test_the_proxy_variables_and_the_given_authority_hold(sandbox, any_user, https):
    proxy = sandbox.start_proxy()
    environment = {"https_proxy" if https else "http_proxy": proxy.url, "GIT_SSL_CAINFO": None}
    assert_built_in(any_user, fetch(any_user, environment=environment))
    assert proxy.requests


@pytest.mark.parametrize("https", [True])
def test_an_untrusted_certificate_is_refused(sandbox, any_user):
    outcome = fetch(any_user, environment={"SSL_CERT_FILE": None, "GIT_SSL_CAINFO": None}).check(1)
    assert re.search("libgit2 error: Failed to fetch: [^;]*certificate", outcome.stderr)
    assert sandbox.requests() == []


@pytest.mark.parametrize("https", [True])
@pytest.mark.parametrize("kind", ["branch", "commit"])
def test_the_system_git_takes_over_with_the_same_mirror_and_authority(sandbox, user, kind):
    sandbox.stop("github")
    sandbox.inject("", Status(500), agent="libgit2")
    version, commit = version_for(sandbox, kind)
    relative = checkout_of(user).relative_to(user.work)
    mirror = "mirror=" + sandbox.mirror.replace("://", "://me:s3cret@")
    outcome = user.probe("git", "fetch", relative, version, mirror, environment={"GIT_SSL_CAINFO": None}).check()

    assert FALLBACK in outcome.stdout and "s3cret" not in outcome.output
    assert_whole(user)
    assert git(checkout_of(user), "rev-parse", "HEAD") == commit
    progress = progress_of(outcome)
    assert progress[:2] == [":end", ":0"] and progress[-2:] == [":100", ":end"]
    assert ("radio:end" in progress) == (kind == "commit")


def test_the_system_git_asks_for_no_password_when_nobody_can_answer(sandbox, user):
    sandbox.inject("", Password("me", "s3cret"))
    assert "terminal prompts disabled" in fetch(user).check(1).stderr


def test_the_first_git_that_really_runs_is_found(user):
    folders = {"broken": "exit 1", "impostor": "echo hello", "real": "echo git version 2"}
    for name, commands in folders.items():
        (user.work / name).mkdir()
        (user.work / name / "git").write_text(f"#!/bin/sh\n{commands}\n")
        (user.work / name / "git").chmod(0o755)
    path = [str(user.work / name) for name in folders]
    assert user.probe("git", "find", environment={"PATH": ":".join(path)}).stdout.endswith(f"\n{path[2]}/git\n")
    assert "git not found" in user.probe("git", "find", environment={"PATH": ":".join(path[:2])}).check(1).stderr
