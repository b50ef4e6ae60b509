"""A login in an address or the netrc file reaches its server and no other, and no file or command line keeps it."""

import base64
import json
import re
import shutil
import urllib.parse

import pytest

from sandbox import Password, Status
from sandbox.distribution import TELEMETRY_PATH, TOOLS_MIRROR_PREFIX

LOGIN, PASSWORD = "me", "s3cret"
NOT_SAVED = "were not saved"

# Every Python that starts notes its command line, pip's among them.
RECORDER = """import os
with open(os.environ["COMMAND_LINES"], "ab") as log:
    log.write(open("/proc/self/cmdline", "rb").read().replace(b"\\0", b" ") + b"\\n")
"""


def record_command_lines(user):
    """In one file, which git's trace shares."""
    folder = user.root / "recorder"
    folder.mkdir()
    (folder / "sitecustomize.py").write_text(RECORDER)
    log = user.root / "command_lines.log"
    user.environment.update(PYTHONPATH=folder, COMMAND_LINES=log, GIT_TRACE=log)
    return log


def files_with_password(user):
    """Every file that qob may write, with the settings that the installations file holds encoded."""
    folders = {user.home, user.work, user.base, user.tools.parent, user.dist, user.temporary}
    files = {path for folder in folders for path in folder.rglob("*") if path.is_file()}
    found = [path for path in files if PASSWORD.encode() in path.read_bytes()]
    for entry in user.installations():
        if PASSWORD.encode() in base64.b64decode(entry.get("installationConfig", "")):
            found.append(entry["id"])
    return found


ESCAPES = {"\t": "\\t", "\n": "\\n", "\r": "\\r"}


def spellings(secret):
    """As it was given, with its control characters escaped as a log record shows them, and percent-encoded in either
    case."""
    escaped = re.sub("[\x00-\x1f\x7f]", lambda c: ESCAPES.get(c[0], f"\\x{ord(c[0]):02x}"), secret)
    encoded = urllib.parse.quote(secret, safe="")
    return {secret, escaped, encoded, re.sub("%[0-9A-F]{2}", lambda code: code[0].lower(), encoded)}


def leaks(secret, run, user, folders=None):
    """Where the run showed or wrote `secret` in any spelling: its output, or a file under the user's folders."""
    forms = spellings(secret)
    found = ["output"] if any(form in run.output for form in forms) else []
    for path in (path for folder in folders or [user.root] for path in folder.rglob("*") if path.is_file()):
        content = path.read_bytes()
        found += [str(path)] if any(form.encode() in content for form in forms) else []
    for entry in user.installations():
        stored = base64.b64decode(entry.get("installationConfig", ""))
        found += [entry["id"]] if any(form.encode() in stored for form in forms) else []
    return found


def logged_in(sandbox):
    """The kinds of request that the mirror answered for its login."""
    kinds = {"git-upload-pack": "git", TOOLS_MIRROR_PREFIX: "tools", "/pypi/simple": "pip"}
    asked = [request for request in sandbox.requests(host="mirror") if "Authorization" in request.headers]
    return {kind for part, kind in kinds.items() for request in asked if part in request.path}


def mirrors(sandbox, login=LOGIN, password=PASSWORD, with_login=True, spelt=str):
    """The mirror's addresses for the framework, the tools and pip, which answer only that login. `spelt` writes each
    half of the login in the address."""
    written = f"://{spelt(login)}:{spelt(password)}@"
    mirror = sandbox.mirror.replace("://", written) if with_login else sandbox.mirror
    sandbox.inject("", Password(login, password), host="mirror")
    return {"orvik": mirror, "tools": mirror + TOOLS_MIRROR_PREFIX, "pypi": mirror + "/pypi/simple"}


def mirror_options(sandbox, **login):
    given = mirrors(sandbox, **login)
    return ["--orvik-mirror", given["orvik"], "-m", given["tools"], "--pypi-mirror", given["pypi"]]


def make_repair_download(user, sandbox):
    shutil.rmtree(user.tools / "compiler")
    shutil.rmtree(user.dist)
    sandbox.forget_requests()


@pytest.mark.parametrize("client", ["built-in", "system"])
def test_a_login_in_the_mirrors_reaches_each_program_and_a_repair_finds_it_in_the_netrc_file(user, sandbox, client):
    if client == "system":
        sandbox.inject("", Status(500), agent="libgit2")
    command_lines = record_command_lines(user)

    run = user.qob("install", "-i", "v5.4.1", *mirror_options(sandbox)).check()

    assert run.stdout.count(NOT_SAVED) == 1 and str(user.home / ".netrc") in run.stdout
    assert logged_in(sandbox) == {"git", "tools", "pip"}
    assert (user.work / "qob_config.toml").exists() and b" -m pip install " in command_lines.read_bytes()
    assert (b"built-in: git clone " in command_lines.read_bytes()) == (client == "system")
    assert files_with_password(user) == []

    [entry] = user.installations()
    shutil.rmtree(user.tools / "python")
    make_repair_download(user, sandbox)
    (user.home / ".netrc").write_text(f"machine 127.0.0.1\n  login {LOGIN}\n  password {PASSWORD}\n")
    fixed = user.qob("fix", "-p", entry["path"]).check()
    assert NOT_SAVED not in fixed.stdout
    assert logged_in(sandbox) == {"tools", "pip"}
    assert PASSWORD.encode() not in command_lines.read_bytes()


def test_windows_keeps_the_login_out_of_its_files_scripts_and_command_lines_and_a_repair_reads_netrc(
    windows_user, stand_ins, sandbox
):
    user = windows_user
    stand_ins.put_on_path("git", "python")
    checkout = user.base / "v5.4.1/qev-orvik"

    run = user.qob("install", "-i", "v5.4.1", "--create-bat-activation-script", "true", *mirror_options(sandbox))

    assert run.check().stdout.count(NOT_SAVED) == 1 and r"\_netrc" in run.stdout
    assert logged_in(sandbox) == {"git", "tools"}
    assert {file.suffix for file in user.tools.glob("Microsoft.*")} == {".ps1", ".bat"}
    assert files_with_password(user) == []
    [pip] = [call.arguments for call in stand_ins.calls("python") if "install" in call.arguments]
    assert "--extra-index-url" not in pip and PASSWORD not in str(stand_ins.calls())

    make_repair_download(user, sandbox)
    (user.home / "_netrc").write_text(f"machine 127.0.0.1 login {LOGIN} password {PASSWORD}\n")
    fixed = user.qob("fix", "-p", checkout).check()
    assert NOT_SAVED not in fixed.stdout and logged_in(sandbox) == {"tools"}
    assert "can be read by other" not in fixed.output, "Windows has no such mode"
    [_, repaired] = [call.arguments for call in stand_ins.calls("python") if "install" in call.arguments]
    assert "--extra-index-url" not in repaired and PASSWORD not in str(stand_ins.calls())


@pytest.mark.parametrize("mode, warned", [(0o644, True), (0o600, False)])
def test_a_default_netrc_login_serves_every_program_but_not_the_usage_data_and_a_readable_file_is_named_once(
    user, sandbox, mode, warned
):
    netrc = user.home / ".netrc"
    netrc.write_text(f"default login {LOGIN} password {PASSWORD}\n")
    netrc.chmod(mode)

    run = user.qob("install", "-i", "v5.4.1", *mirror_options(sandbox, with_login=False)).check()

    assert logged_in(sandbox) == {"git", "tools", "pip"}
    usage = sandbox.requests(TELEMETRY_PATH)
    assert usage and [request for request in usage if "Authorization" in request.headers] == []
    warnings = [line.partition(" - ")[2] for line in run.output.splitlines() if "can be read by other" in line]
    assert len(warnings) == warned
    assert all(line.startswith(f"WARN - {netrc} can be read by other users (mode 0644)") for line in warnings)


# Logins that libcurl takes as they are, each with a space, which once ended the part of an address that was hidden.
LOGINS_WITH_SPACES = [("me", "two words"), ("a b", 'p"<>\\^`{|} ;,x')]


@pytest.mark.parametrize("login, password", LOGINS_WITH_SPACES)
def test_a_login_with_a_space_reaches_the_mirror_and_no_line_or_file_of_the_run(user, sandbox, login, password):
    run = user.qob("-v", "install", "-i", "v5.4.1", *mirror_options(sandbox, login=login, password=password)).check()

    assert logged_in(sandbox) == {"git", "tools", "pip"}
    assert leaks(password, run, user) == []
    assert sandbox.mirror.replace("://", "://***@") in run.output


def test_the_mirror_lists_of_the_environment_are_parted_only_at_commas(user, sandbox):
    login, password = LOGINS_WITH_SPACES[0]
    given = mirrors(sandbox, login=login, password=password)
    lists = {f"QOB_{kind.upper()}_MIRRORS": f" {address} ," for kind, address in given.items()}

    run = user.qob("install", "-i", "v5.4.1", environment=lists).check()
    assert logged_in(sandbox) == {"git", "tools", "pip"}
    assert leaks(password, run, user) == []

    sandbox.forget_requests()
    two_as_one = {"QOB_PYPI_MIRRORS": f"{sandbox.pypi}/simple {given['pypi']}"}
    refused = user.qob("install", "-i", "v5.4.2", environment=two_as_one).check(1)
    assert "QOB_PYPI_MIRRORS, whose addresses are separated by commas: " in refused.output
    assert "holds a space outside its login" in refused.output
    assert sandbox.requests(host="mirror") == [] and leaks(password, refused, user) == []


def percent_encoded(text):
    return urllib.parse.quote(text, safe="")


# Logins outside ASCII, which the mirror reads in UTF-8 as git and the downloads send them, and pip did not.
@pytest.mark.parametrize(
    "login, password, given",
    [
        pytest.param("me", "pässwörd", "address", id="latin-1"),
        pytest.param("me", "пароль", "address", id="cyrillic"),
        pytest.param("jürgen", "пароль", "percent-encoded", id="percent-encoded"),
        pytest.param("me", "пароль", "netrc", id="netrc"),
    ],
)
def test_a_login_outside_ascii_reaches_pip_as_it_reaches_git_and_the_downloads(user, sandbox, login, password, given):
    netrc = user.home / ".netrc"
    if given == "netrc":
        netrc.write_text(f"machine 127.0.0.1 login {login} password {password}\n")
    spelt = percent_encoded if given == "percent-encoded" else str
    options = mirror_options(sandbox, login=login, password=password, with_login=given != "netrc", spelt=spelt)

    run = user.qob("install", "-i", "v5.4.1", *options).check()

    assert logged_in(sandbox) == {"git", "tools", "pip"}
    assert [place for place in leaks(password, run, user) if place != str(netrc)] == []


def settings_file(user, text):
    """Beside the user's folders, since it holds the login that they must not."""
    settings = user.root.parent / "given.toml"
    settings.write_text(text)
    return user.host_path(settings)


def run_with_mirrors(user, road, given, *arguments):
    """With the mirrors of `given`, as from `mirrors`, given as `road` is: the variables, the options or the settings
    file, in TOML's escapes or as it is."""
    if road == "variable":
        lists = {f"QOB_{kind.upper()}_MIRRORS": address for kind, address in given.items()}
        return user.qob(*arguments, "install", "-i", "v5.4.1", environment=lists)
    if road == "option":
        options = dict(orvik="--orvik-mirror", tools="-m", pypi="--pypi-mirror")
        return user.qob(*arguments, "install", "-i", "v5.4.1", *(w for k, a in given.items() for w in (options[k], a)))
    fields = dict(orvik="orvik_mirror", tools="mirror", pypi="pypi_mirror")
    spelt = json.dumps if road == "settings file" else lambda address: f'"{address}"'  # JSON's escapes are TOML's too.
    text = "".join(f"{fields[kind]} = {spelt(address)}\n" for kind, address in given.items())
    return user.qob(*arguments, "install", "-i", "v5.4.1", "-c", settings_file(user, text))


ROADS = ["variable", "option", "settings file"]
LISTED = "QOB_PYPI_MIRRORS, whose addresses are separated by commas"
NAMED = {"variable": LISTED, "option": "pypi_mirror", "settings file": "pypi_mirror"}
A, B = "h4lf0ne", "h4lftw0"
NO_LOGIN_CARRIES = "which no login can carry, as it is or percent-encoded"


def check_refused_and_shown_nowhere(user, sandbox, road, named, said, login=LOGIN, password=PASSWORD, folders=None):
    """Each part of the login is looked for apart, but for a user name too short to be told from other words: a cut
    address once showed the part before the character."""
    given = {"pypi": mirrors(sandbox, login=login, password=password)["pypi"]}

    run = run_with_mirrors(user, road, given).check(1)

    assert f"Error executing CLI: {named}" in run.output and "://***" in run.output
    assert said in run.output
    assert sandbox.requests(host="mirror") == []
    for part in [login, password, *re.findall("[a-z0-9]{6,}", login + password)]:
        assert part == LOGIN or leaks(part, run, user, folders) == [], part


# A password with a character that cannot stand as it is in a login, where the user gives it, what the error names,
# and what it says to write.
REFUSED = [
    pytest.param("variable", f"{A},{B}", LISTED, "as %2C", id="comma"),
    pytest.param("variable", f"{A}\n{B}", LISTED, NO_LOGIN_CARRIES, id="lf-listed"),
    pytest.param("option", f"{A}\n{B}", "pypi_mirror", NO_LOGIN_CARRIES, id="lf-option"),
    pytest.param("settings file", f"{A}\r{B}", "pypi_mirror", NO_LOGIN_CARRIES, id="cr-in-file"),
    pytest.param("raw settings file", f"{A}\n{B}", "Failed to load config from file: TOML", "", id="raw-lf-in-file"),
    pytest.param("option", f"{A}#{B}", "pypi_mirror", "as %23", id="hash"),
    pytest.param("settings file", f"{A}?{B}", "pypi_mirror", "as %3F", id="question-mark"),
    pytest.param("variable", f"{A}/{B}", LISTED, "as %2F", id="slash"),
    pytest.param("option", f"20245/{B}", "pypi_mirror", "as %2F", id="slash-after-a-port"),
    pytest.param("option", f"{A}@{B}", "pypi_mirror", "as %40", id="second-at"),
    pytest.param("option", f"{A}\t{B}", "pypi_mirror", "as %09", id="tab"),
    pytest.param("variable", f"{A}\x1b{B}", LISTED, "as %1B", id="escape"),
]


@pytest.mark.parametrize("road, password, named, said", REFUSED)
def test_a_login_that_cannot_stand_as_written_is_refused_with_its_encoding_and_shown_nowhere(
    user, sandbox, road, password, named, said
):
    check_refused_and_shown_nowhere(user, sandbox, road, named, said, password=password)


@pytest.mark.parametrize("road, password, named, said", [REFUSED[0], REFUSED[2], REFUSED[3]])
def test_windows_refuses_a_login_that_cannot_stand_as_written_and_shows_it_nowhere(
    windows_user, sandbox, road, password, named, said
):
    user = windows_user
    check_refused_and_shown_nowhere(user, sandbox, road, named, said, password=password, folders=[user.home, user.work])


def login_with(part, code):
    """The user name and password, with the escape `code` in the middle of `part`."""
    written = f"{A}{code}{B}"
    return {"login": written, "password": PASSWORD} if part == "user" else {"login": LOGIN, "password": written}


SENT_WHOLE = ["%09", "%1B"]
CARRIED_BY_NONE = ["%00", "%0A", "%0d"]


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("part", ["user", "password"])
@pytest.mark.parametrize("code", CARRIED_BY_NONE)
def test_an_escape_that_some_program_cannot_send_in_a_login_is_refused_on_every_road(user, sandbox, road, part, code):
    said = f"holds {code}, {NO_LOGIN_CARRIES}"
    check_refused_and_shown_nowhere(user, sandbox, road, NAMED[road], said, **login_with(part, code))


def check_sent_whole(user, sandbox, road, part, code, programs=("git", "tools", "pip")):
    """The mirror answers only the decoded login, and nothing shows or keeps it."""
    character = urllib.parse.unquote(code)
    decoded = {key: urllib.parse.unquote(value) for key, value in login_with(part, code).items()}
    given = mirrors(sandbox, **decoded, spelt=lambda text: text.replace(character, code))

    run = run_with_mirrors(user, road, given).check()

    assert logged_in(sandbox) == set(programs)
    assert leaks(decoded["password" if part == "password" else "login"], run, user) == []
    return run


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("part", ["user", "password"])
@pytest.mark.parametrize("code", SENT_WHOLE)
def test_a_control_character_that_every_program_sends_reaches_the_mirror_whole_on_every_road(
    user, sandbox, road, part, code
):
    check_sent_whole(user, sandbox, road, part, code)


@pytest.mark.parametrize("code", SENT_WHOLE)
def test_the_system_git_sends_an_escaped_control_character_whole(user, sandbox, code):
    sandbox.inject("", Status(500), agent="libgit2")
    run = check_sent_whole(user, sandbox, "option", "password", code)
    assert "falling back to system git" in run.output


@pytest.mark.parametrize(
    "code, part, road",
    [("%0A", "password", "option"), ("%00", "user", "variable"), ("%0d", "password", "settings file")],
)
def test_windows_refuses_an_escape_that_some_program_cannot_send_in_a_login(windows_user, sandbox, code, part, road):
    user = windows_user
    said = f"holds {code}, {NO_LOGIN_CARRIES}"
    login = login_with(part, code)
    check_refused_and_shown_nowhere(user, sandbox, road, NAMED[road], said, **login, folders=[user.home, user.work])


@pytest.mark.parametrize("code, part, road", [("%09", "password", "option"), ("%1B", "user", "variable")])
def test_windows_sends_a_control_character_in_a_login_whole(windows_user, stand_ins, sandbox, code, part, road):
    stand_ins.put_on_path("git", "python")
    check_sent_whole(windows_user, sandbox, road, part, code, programs=("git", "tools"))


# Where the user gives the password, and what the refusal says in Chinese.
REFUSED_IN_CHINESE = [
    ("variable", f"{A}%0A{B}", "QOB_PYPI_MIRRORS（其中的地址以逗号分隔）："),
    ("option", f"{A}%0A{B}", "中的登录信息含有 %0A，无论原样书写还是百分号编码"),
    ("settings file", f"{A}#{B}", "它在此处只能以百分号编码出现：请写作 %23"),
    ("option", f"{A}#{B},?", "它们在此处只能以百分号编码出现：请分别写作 %23和%3F"),
    ("option", f"20245/{B}", "的主机之后还有 '@'"),
]


@pytest.mark.parametrize("road, password, said", REFUSED_IN_CHINESE)
def test_a_refused_login_is_told_in_the_chosen_language(user, sandbox, road, password, said):
    given = {"pypi": mirrors(sandbox, password=password)["pypi"]}
    run = run_with_mirrors(user, road, given, "-l", "cn").check(1)
    assert said in run.output and "the login" not in run.output
    assert sandbox.requests(host="mirror") == [] and leaks(B, run, user) == []


def test_an_address_list_with_a_space_outside_a_login_is_refused_in_the_chosen_language(user, sandbox):
    two_as_one = {"QOB_PYPI_MIRRORS": f"{sandbox.pypi}/simple {mirrors(sandbox)['pypi']}"}
    run = user.qob("-l", "cn", "install", "-i", "v5.4.1", environment=two_as_one).check(1)
    assert "QOB_PYPI_MIRRORS（其中的地址以逗号分隔）：" in run.output and "在登录信息之外含有空格" in run.output


@pytest.mark.parametrize("quotes", ['"""', "'''"])
def test_a_settings_file_that_fails_to_parse_shows_no_part_of_a_login_that_spans_its_lines(user, sandbox, quotes):
    address = mirrors(sandbox, password=f"{A}\n{B}")["pypi"]
    run = user.qob("install", "-i", "v5.4.1", "-c", settings_file(user, f"pypi_mirror = {quotes}{address}{quotes} x\n"))
    assert "TOML parse error at line 2" in run.check(1).output and "***@127.0.0.1" in run.output
    assert leaks(A, run, user) == [] and leaks(B, run, user) == []
