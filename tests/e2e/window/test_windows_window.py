"""The window of qob.exe under Wine, on the stand-in WebView2 runtime of tests/stand_ins/webview2."""

import json
import re

import pytest

from harness import places
from harness.stand_ins import WebViewRuntime

ORIGIN = "http://qob.localhost"
TITLE = "QEV-ORVIK Installation Manager(QOB)"
BETA = "{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}"
DOWNLOAD_PAGE = "https://developer.microsoft.com/microsoft-edge/webview2/"
CONTENT_TYPES = {".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".svg": "image/svg+xml"}


@pytest.fixture
def runtime(windows_user):
    return WebViewRuntime(windows_user)


def log_of(user):
    return (user.logs / "qob_gui.log").read_text()


def responses(notes):
    """Path: status, content type and the origin that may read it."""
    found = (re.fullmatch(r"response (\S+) (\d+) (\S+) \d+ bytes, for (\S+)", note) for note in notes)
    return {match[1]: (int(match[2]), match[3], match[4]) for match in found if match}


def received(notes):
    return [json.loads(note.removeprefix("received ")) for note in notes if note.startswith("received ")]


def test_the_page_loads_its_files_and_reaches_the_program_until_quit_app(windows_user, stand_ins, sandbox, runtime):
    # Wine hands a web address to this program.
    windows_user.put_program(places.built(places.STAND_INS / "tool.exe"), r"C:\windows\system32\winebrowser.exe")
    foreign = sandbox.publish("/foreign.html", "<html>")
    runtime.install()
    runtime.play(
        'send {"id":1,"command":"plugin:app|version","args":{}}',
        'wait "id":1,',
        'send {"id":2,"command":"set_versions","args":{"versions":["v5.4.1"]}}',
        'wait "id":2,',
        'send {"id":3,"command":"plugin:window|set_title","args":{}}',
        'wait "id":3,',
        'send-from https://a.example/ {"id":4,"command":"quit_app","args":{}}',
        "request /assets/missing.js",
        f"navigate {foreign}",
        f"frame {foreign}",
        "new-window https://a.example/docs",
        "new-window file:///C:/windows/win.ini",
        'send {"id":5,"command":"quit_app","args":{}}',
    )
    windows_user.qob("gui").check(0)
    notes = runtime.notes()

    data = windows_user.host_path(windows_user.home / "AppData/Local/qob/webview")
    assert f"environment kind=0 shared=1 data={data}" in notes
    # As the runtime's own options object answers: what is not set is null, and an answer needs a place to go.
    assert "options target=86.0.616.0 arguments=(null) language=(null) single-sign-on=0" in notes
    nowhere = "query=E_POINTER target=E_POINTER arguments=E_POINTER language=E_POINTER single-sign-on=E_POINTER"
    assert f"options without a place for the answer: {nowhere}" in notes
    assert "handler without a place for the answer: query=E_POINTER" in notes
    assert f"controller for the window {TITLE}" in notes
    # The view fills the frame, whatever size the system lets it have: Wine's screen is smaller than 1200 by 1000.
    sizes = [note.removeprefix("bounds 0 0 ").split(" in a client area of ") for note in notes if "bounds" in note]
    assert sizes and all(bounds == client and bounds != "0 0" for bounds, client in sizes)
    assert f"filter {ORIGIN}/* 0" in notes
    assert f"navigate {ORIGIN}/index.html" in notes

    served = responses(notes)
    assert served.pop("/assets/missing.js") == (200, "text/html", ORIGIN)
    assert {"/index.html", "/icon.svg"} < served.keys()
    assert served == {path: (200, CONTENT_TYPES[path[path.rfind(".") :]], ORIGIN) for path in served}

    assert "the page loads without the window's script" not in notes
    bridge = (places.CHECKOUT / "src/gui/shell/scripts/bridge.js").read_text()
    assert bridge in runtime.script() and "window.chrome.webview.postMessage(text)" in runtime.script()
    version = windows_user.qob("--version").stdout.split()[1]
    messages = received(notes)
    assert {"id": 1, "value": version} in messages
    assert any(message.get("event") == "log-message" for message in messages)
    assert {"id": 3, "error": "Command plugin:window|set_title not allowed by ACL"} in messages
    assert [message["id"] for message in messages if "id" in message] == [1, 2, 3, 5]
    assert "Refused a call from outside the embedded page" in log_of(windows_user)

    for step in (f"navigate {foreign}", f"frame {foreign}"):
        assert f"{step} refused" in notes
    assert {"new-window https://a.example/docs handled", "new-window file:///C:/windows/win.ini handled"} <= {*notes}
    assert [call.arguments for call in stand_ins.calls("winebrowser")] == [["https://a.example/docs"]]
    assert notes[-1] == "closed"
    # Sent before the end.
    assert [(event["eventName"], event.get("subcommand")) for event in sandbox.telemetry()] == [("cli_invoked", "gui")]


@pytest.mark.parametrize("where", ["machine", "user, beyond an old one for the machine", "folder"])
def test_the_runtime_is_found_where_it_is_installed_and_closing_the_window_ends_with_0(windows_user, runtime, where):
    if where == "folder":
        folder = r"C:\runtimes\fixed"
        runtime.put_library(folder)
        windows_user.environment["WEBVIEW2_BROWSER_EXECUTABLE_FOLDER"] = folder
    elif where == "machine":
        folder = runtime.install()
    else:
        runtime.install("85.0.564.40")
        folder = runtime.install("121.0.2277.83", root="HKCU", channel=BETA)
    runtime.play("close")
    windows_user.qob("gui").check(0)
    assert f"environment kind={int(where == 'folder')} shared=1" in " ".join(runtime.notes())
    assert f"Using the WebView2 Runtime in {folder}" in log_of(windows_user)
    assert runtime.notes()[-1] == "closed"


def answer_message_box(user):
    """The text of the box that the window shows, once it has been confirmed."""
    return user.probe("message_box_windows", TITLE).check().stdout


def test_a_message_of_the_page_waits_for_the_user(windows_user, runtime):
    runtime.install()
    runtime.play(
        'send {"id":1,"command":"plugin:dialog|message","args":{"message":"100%s 版本"}}',
        'wait "id":1,',
        'send {"id":2,"command":"quit_app","args":{}}',
    )
    window = windows_user.start(windows_user.executable, "gui")
    assert answer_message_box(windows_user) == "100%s 版本"
    window.finish().check(0)
    assert {"id": 1, "value": None} in received(runtime.notes())


def test_the_native_dialogs_reply_with_the_choice(windows_user, runtime):
    folder = windows_user.work
    archive = folder / "v5.zst"
    archive.touch()
    archives = [{"name": "Archives", "extensions": ["zst"]}]
    saved = {"title": "Save it", "defaultPath": "proposal.toml", "filters": [{"name": "TOML", "extensions": ["toml"]}]}
    cases = [
        ("open", {"multiple": True, "filters": archives}, archive, [windows_user.host_path(archive)]),
        ("open", {"directory": True}, folder, windows_user.host_path(folder)),
        # Given without its extension, the name gets that of the filter.
        ("save", saved, folder / "new", windows_user.host_path(folder / "new.toml")),
        ("open", {"multiple": True}, "", None),
    ]
    steps = []
    for id, (command, arguments, _, _) in enumerate(cases, 1):
        request = {"id": id, "command": f"plugin:dialog|{command}", "args": arguments}
        steps += [f"send {json.dumps(request)}", f'wait "id":{id},']
    runtime.install()
    runtime.play(*steps, 'send {"id":9,"command":"quit_app","args":{}}')
    window = windows_user.start(windows_user.executable, "gui")
    for _, _, typed, _ in cases:
        windows_user.probe("message_box_windows", "*", typed).check()
    window.finish().check(0)
    replies = {message["id"]: message["value"] for message in received(runtime.notes()) if "id" in message}
    assert [replies[id] for id in range(1, len(cases) + 1)] == [reply for _, _, _, reply in cases]


def test_a_start_without_a_console_shows_why_there_is_no_window(windows_user, runtime):
    start = windows_user.start(windows_user.executable, "gui")
    assert answer_message_box(windows_user).startswith("The Microsoft Edge WebView2 Runtime is not installed")
    start.finish().check(101)


@pytest.mark.parametrize(
    "installed, told, offered",
    [(None, "is not installed", "it"), ("85.0.564.40", "on this computer is 85.0.564.40", "a newer one")],
)
def test_without_a_runtime_that_is_new_enough_gui_says_where_to_get_one(windows_user, installed, told, offered):
    if installed:
        WebViewRuntime(windows_user, screen=False).install(installed)
    errors = windows_user.qob("gui").check(101).stderr
    # The line alone, which says where to get one.
    assert errors == (
        f"Failed to open the window: the Microsoft Edge WebView2 Runtime {told}, and qob needs version 86.0.616.0 or "
        f"later. Microsoft offers {offered} at {DOWNLOAD_PAGE} as the Evergreen Runtime.\n"
    )
    windows_user.qob("--version").check(0)
