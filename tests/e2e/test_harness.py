"""The harness's own judgements, which would let other tests pass unnoticed if they were blind."""

import itertools
import socket
import sys

import pytest

from harness import Key, ports


def test_changes_are_found_outside_the_allowed_folders_only(user):
    for name in ("changed", "removed", "untouched"):
        (user.home / name).write_text("old")

    user.run("sh", "-c", "cd; echo new >changed; rm removed; mkdir made; mkdir -p .vantrel/x .local/share/qob/logs")

    assert user.changes_outside(user.installation_folders) == [
        user.home / name for name in ("changed", "made", "removed")
    ]


@pytest.mark.parametrize("ending, restored", [("true", True), ("stty -echo", False), (r"printf '\033[?25l'", False)])
def test_a_terminal_shows_what_is_drawn_and_notices_what_is_left_behind(user, ending, restored):
    script = rf"""seq 100; printf 'Name? '; read name; printf 'wait\r你好 %s\n' "$name"; {ending}; exit 3"""
    terminal = user.terminal("sh", "-c", script)

    terminal.answer("Name?", "Adx", Key.BACKSPACE, "a")

    assert terminal.finish() == 3
    assert terminal.transcript().startswith("1\n2\n") and terminal.screen().endswith("Name? Ada\n你好 Ada")
    assert terminal.is_restored() == restored


@pytest.mark.parametrize("attempt", ["first", "second"])
def test_each_windows_user_has_a_new_machine(windows_user, attempt):
    note, key = windows_user.root / "a note.txt", r"HKCU\Environment"
    assert windows_user.registry_value(key, "Attempt") is None

    windows_user.run("reg", "add", key, "/v", "Attempt", "/d", f"the {attempt}").check()
    windows_user.run("cmd", "/c", "echo", "%TEMP%>", note).check()

    assert windows_user.registry_value(key, "Attempt") == f"the {attempt}"
    assert windows_user.local_path(note.read_text().strip()) == windows_user.temporary
    assert windows_user.changes_outside([]) == [note]


# Listens on the port that it is given. Where it cannot, it waits, ends or says so and waits, as its second argument
# says.
LISTENER = """
import socket, sys, time
try:
    server = socket.create_server(("127.0.0.1", int(sys.argv[1])))
except OSError as error:
    if sys.argv[2] == "ends":
        sys.exit(1)
    if sys.argv[2] == "says so":
        print(error, flush=True)
time.sleep(600)
"""


@pytest.mark.parametrize(
    "holder, on_refusal", [("listens", "waits"), ("is only bound", "ends"), ("is only bound", "says so")]
)
def test_a_port_that_another_program_holds_is_not_handed_on(user, holder, on_refusal, capsys):
    with socket.socket() as taken:
        # A socket that is only bound is no listener in the kernel's table, but still takes the port.
        taken.bind(("127.0.0.1", 0))
        if holder == "listens":
            taken.listen()
        held = taken.getsockname()[1]
        starts = []

        def start(port):
            starts.append(user.start(sys.executable, "-c", LISTENER, str(port), on_refusal))
            return starts[-1]

        # After the held port, free ones: a port that was free when it was chosen may be taken by another test's
        # server before the program listens on it, and is then passed over in the same way.
        candidates = itertools.chain([held], ports.unused_ports())
        process, port = ports.start_listening(start, lambda started: started.output() != "", candidates)

        assert port != held and process == starts[-1] and not starts[0].is_running()
        # A test that counts what its program wrote is told that there were two.
        assert f"to listen on port {held} is ended and made again" in capsys.readouterr().out
        assert ports.listening_ports(process.pid) == {port}
        process.kill()
