"""The completion scripts, in the shells that they are for."""

import pytest

from harness import Key

# What is typed, and what Tab makes of it.
CASES = [
    ("qob wiz", "qob wizard"),
    ("qob -v --log-file install list-f", "qob -v --log-file install list-features"),
    ("qob install --python-v", "qob install --python-version-override"),
    ("qob list-tools main --out", "qob list-tools main --outdated"),
    ("qob list --do-not-track f", "qob list --do-not-track false"),
    ("qob -l cn fix -n t", "qob -l cn fix -n true"),
    ("qob install --cleanup=t", "qob install --cleanup=true"),
    ("qob completions pow", "qob completions powershell"),
    ("qob install -c sett", "qob install -c settings.toml"),
    ("qob import sett", "qob import settings.toml"),
]


@pytest.fixture
def script(user, shell):
    (user.work / "settings.toml").touch()
    path = user.home / "_qob"
    path.write_text(user.qob("completions", shell).check().stdout)
    return path


@pytest.mark.parametrize(
    "shell, options, setup",
    [
        ("bash", "--norc", "source ~/_qob"),
        ("zsh", "-f", "autoload compinit; compinit -u; source ~/_qob"),
        ("zsh", "-f", "fpath+=(~); autoload compinit; compinit -u"),
    ],
)
def test_tab_completes_subcommands_options_and_values(user, script, shell, options, setup):
    terminal = user.terminal(shell, options)
    terminal.send(f'{setup}; qob() {{ echo "<qob $*>"; }}; qob ready', Key.ENTER)
    terminal.wait_for("<qob ready>")
    for typed, completed in CASES:
        terminal.send(typed, Key.TAB, Key.ENTER)
        terminal.wait_until(lambda: f"<{completed}>" in terminal.transcript().replace("=>", ">"), typed)


@pytest.mark.parametrize("shell", ["fish"])
def test_fish_offers_the_same(user, script):
    for typed, completed in CASES:
        offered = user.run("fish", "-c", "function qob; end; source $argv[1]; complete -C $argv[2]", script, typed)
        assert [line.split("\t")[0] for line in offered.check().output.splitlines()] == completed.split()[-1:]
