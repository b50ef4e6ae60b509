"""The window itself, and what it does for the page."""

from harness import Window, wait_until

TITLE = "QEV-ORVIK Installation Manager(QOB)"
ARCHIVES = [{"name": "Archives", "extensions": ["zst"]}]

FOLLOW_TWO_COMMANDS = """
const seen = [];
const stop = qob.listen('log-message', () => seen.push('stopped handler'));
qob.listen('log-message', ({ level }) => seen.push(level));
stop();
const calls = [['a'], ['b']].map((versions) => qob.invoke('set_versions', { versions }).then(() => seen.push('reply')));
return Promise.all(calls).then(() => seen);
"""

# Each of them would load the address, or get a script of another origin running.
LEAVE_THE_PAGE = """
const [address] = arguments;
const attack = `<script>webkit.messageHandlers.qob.postMessage('{"id":1,"command":"quit_app"}')</script>`;
const frames = [{ src: address }, { src: `data:text/html,${attack}` }, { sandbox: 'allow-scripts', srcdoc: attack }];
document.body.append(...frames.map((each) => Object.assign(document.createElement('iframe'), each)));
location.href = address;
"""


def log_of(user):
    return (user.logs / "qob_gui.log").read_text()


def test_the_window_shows_the_page_answers_in_order_and_quits(window):
    frame = window.display.run("xwininfo", "-id", window.id)
    assert all(fact in frame for fact in (f'"{TITLE}"', "Width: 1200", "Height: 1000"))
    assert "Icon (" in window.display.run("xprop", "-id", window.id, "_NET_WM_ICON")
    assert window.script("return isSecureContext && 'clipboard' in navigator")

    assert window.script(FOLLOW_TWO_COMMANDS) == ["info", "reply", "info", "reply"]
    hostile = "'\");throw 1;//</script>\\\n\u2028版本😀"
    assert window.error_of(hostile) == f"Command {hostile} not found"

    window.script("setTimeout(() => qob.invoke('quit_app'), 200)")
    window.process.finish().check(0)


def test_the_shell_answers_only_what_is_on_the_access_list(window):
    assert window.invoke("plugin:app|version") == window.invoke("get_app_info")["version"]
    assert window.invoke("plugin:path|join", paths=["/opt/", "qev", "v5"]) == "/opt/qev/v5"
    assert window.invoke("plugin:path|basename", path="/opt/qev/") == "qev"
    assert window.invoke("plugin:path|resolve_directory", directory="default_downloads") == str(window.user.dist)
    for command in ("plugin:window|set_title", "plugin:store|get", "plugin:dialog|", "plugin:"):
        assert window.error_of(command) == f"Command {command} not allowed by ACL"
    assert window.error_of("plugin:window|title") == "Command plugin:window|title not found"


def test_no_other_origin_gets_into_the_window(sandbox, window):
    window.script(LEAVE_THE_PAGE, sandbox.publish("/foreign.html", "<html>"))
    wait_until(lambda: log_of(window.user).count("Refused to show") == 4, lambda: log_of(window.user))

    assert window.script("return location.origin") == "qob://localhost"
    assert window.invoke("is_installing") is False
    assert sandbox.requests("/foreign.html") == []


def test_web_links_open_outside_and_other_addresses_nowhere(user, display):
    opener, opened = user.work / "xdg-open", user.work / "opened"
    opener.write_text(f'#!/bin/sh\necho "$@" >>"{opened}"\n')
    opener.chmod(0o755)
    with Window(user, display, environment={"PATH": f"{user.work}:/usr/bin:/bin"}) as window:
        assert window.error_of("plugin:opener|open_url", url="file:///etc") == "Not allowed to open url file:///etc"
        assert window.error_of("plugin:shell|open", path="--help") == "Not allowed to open url --help"
        window.script("document.body.innerHTML = arguments[0]", '<a target="_blank" href="https://a.example/">Go</a>')
        window.click_text("Go")
        assert wait_until(lambda: opened.exists() and opened.read_text()) == "https://a.example/\n"


def test_the_native_dialogs_reply_with_the_choice(window):
    folder = window.user.work
    archive = folder / "v5.zst"
    archive.touch()
    for command, arguments, typed, reply in [
        ("open", {"multiple": True, "filters": ARCHIVES}, archive, [str(archive)]),
        ("open", {"directory": True, "filters": []}, folder, str(folder)),
        ("open", {"multiple": True}, None, None),
        ("save", {"defaultPath": "proposal.toml"}, folder / "new.toml", str(folder / "new.toml")),
        ("message", {"message": "100%s"}, None, None),
    ]:
        call = window.begin(f"plugin:dialog|{command}", **arguments)
        window.answer_dialog(typed)
        assert call.result() == reply


def test_local_storage_and_the_log_outlast_a_closed_window(user, display):
    with Window(user, display) as window:
        window.script("localStorage.setItem('kept', 'yes')")
        window.close().check(0)
    with Window(user, display, "-vv") as window:
        assert window.script("return localStorage.getItem('kept')") == "yes"
    assert "Console: Info" in log_of(user) and "Console: Trace" in log_of(user)
