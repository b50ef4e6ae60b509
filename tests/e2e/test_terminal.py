"""Prompts, the spinner and the bars, as they look on a terminal."""

import re
import signal
import time

import pytest

from harness import Key

HOME, END, DELETE, PAGE_DOWN = "\x1b[H", "\x1b[F", "\x1b[3~", "\x1b[6~"


def show(user, *arguments, **options):
    return user.terminal(user.probe_executable("terminal"), *arguments, **options)


@pytest.mark.parametrize(
    "prompt, keys, outcome",
    [
        ("select a b c", [Key.UP], "answer <c>"),
        ("select a b c", ["q", Key.DOWN, "\x1b[1;5C"], "answer <b>"),
        ("multiselect a b c", [Key.UP, Key.SPACE], 'answer <["a", "c"]>'),
        ("multiselect a b c", [Key.SPACE], "error <You must select at least one option>"),
        ("multiple-choice a b c", [], "answer <[1]>"),
        ("input usual", [], "answer <usual>"),
        ("input usual", ["x中文é", Key.LEFT, Key.BACKSPACE, "b", HOME, DELETE, END, "!"], "answer <中bé!>"),
        ("confirm yes", [], "answer <true>"),
        ("confirm yes", ["n"], "answer <false>"),
    ],
)
def test_keys_give_the_answer_and_the_terminal_is_handed_back(user, prompt, keys, outcome):
    terminal = show(user, *prompt.split())
    terminal.answer("Which?", *keys)
    terminal.finish()
    question, *rest = terminal.transcript().splitlines()
    assert question.startswith("✔ Which? ·") and rest == [outcome]
    assert terminal.is_restored()


def test_the_windows_console_delivers_keys(windows_user):
    terminal = show(windows_user, "input", "usual")
    terminal.answer("Which?", "acx", Key.BACKSPACE, Key.LEFT, "é")
    terminal.wait_for("answer <aéc>")


@pytest.mark.parametrize(
    "key, code, left", [(Key.CTRL_C, -signal.SIGINT, ""), (Key.ESCAPE, 0, "error <Quit not allowed in this case>")]
)
def test_leaving_a_prompt_restores_the_terminal(user, key, code, left):
    terminal = show(user, "multiple-choice", "a", "b")
    terminal.wait_for("[x] b")
    assert not terminal.is_restored()
    terminal.send(key)
    assert terminal.finish() == code
    assert terminal.is_restored() and terminal.transcript() == left


@pytest.mark.parametrize(
    "prompt, error",
    [("select a", "Failed to select: not a terminal"), ("input a", "No text :not a terminal")],
)
def test_prompts_fail_at_once_without_a_terminal(any_user, prompt, error):
    outcome = any_user.probe("terminal", *prompt.split(), input="\n")
    assert outcome.output == f"error <{error}>\n"


def test_a_long_list_of_wide_items_scrolls_within_the_screen(user):
    items = [f"{number} {'版本' * 20}" for number in range(1, 41)]
    terminal = show(user, "select", *items, rows=8, columns=30)
    terminal.wait_for("1/40")
    terminal.send(PAGE_DOWN, Key.DOWN, Key.DOWN)
    terminal.wait_for("9/40")
    rows = terminal.transcript().splitlines()
    assert [row[:3] for row in rows] == ["? W", "  4", "  5", "  6", "  7", "  8", "❯ 9", "  ↑"]
    assert all(row.endswith("…") for row in rows[1:-1])


def test_an_answer_wider_than_the_screen_is_redrawn_in_place(user):
    terminal = show(user, "input", "x", columns=20)
    terminal.wait_for("Which?")
    terminal.send("文" * 20, "a")
    terminal.wait_for("文a")
    terminal.send(HOME, "b")
    terminal.wait_for("b文")
    terminal.send(END, "c")
    terminal.wait_for("ac")
    assert terminal.transcript().replace("\n", "") == f"? Which? (x) › b{'文' * 20}ac"


def test_the_spinner_leaves_no_trace(user):
    terminal = show(user, "spinner")
    terminal.wait_for("Doing something...")
    (user.work / "stop").touch()
    terminal.finish()
    assert terminal.transcript() == "" and terminal.is_restored()


def test_log_lines_pass_a_bar_whole_and_it_is_drawn_at_most_20_times_a_second(user):
    started = time.monotonic()
    terminal = show(user, "bar", columns=70)
    terminal.wait_until(lambda: terminal.transcript().count("verified") > 3 and "KiB" in terminal.screen())
    (user.work / "stop").touch()
    terminal.finish()
    *logged, finished, abandoned = terminal.transcript().splitlines()
    assert all(re.fullmatch(r"[-\d :]{19} - INFO - tool.zip verified", line) for line in logged)
    assert re.fullmatch(r"  \[00:\d\d:\d\d] \[#+] 2.00 KiB/2.00 KiB \(0.0s\)", finished)
    assert re.search(r"\[#+>-+] 50 B/100 B", abandoned)
    assert terminal.raw_output.count(b"/2.00 KiB") <= 20 * (time.monotonic() - started) + 1


def test_nothing_is_drawn_into_a_pipe(user):
    probe = user.start(user.probe_executable("terminal"), "bar")
    probe.wait_for("verified")
    (user.work / "stop").touch()
    assert all(line.endswith("tool.zip verified") for line in probe.finish().output.splitlines())
