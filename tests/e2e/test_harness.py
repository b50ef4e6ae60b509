"""The harness's own judgements, which would let other tests pass unnoticed if they were blind."""

import pytest

from harness import Key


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
