"""The scripts of a Linux host, in real shells."""

import json
import shlex

import pytest

FOLDER = 'it\'s $(touch boom) `touch boom` "[a]*" \\ 100% 中文'
NAME = "v5 '$(touch boom)"
VARIABLES = {"TOOL_HOME": "a$(touch boom)\"b'c\\\n{{orvik_path}}!", "EDITOR": "the tool's"}
DUMP = "/usr/bin/python3 -c 'import json, os; print(json.dumps(dict(os.environ)))'"

each_shell = pytest.mark.parametrize("shell", ["bash", "zsh"])


def write_program(file, body):
    file.write_text(f"#!/bin/sh\n{body}\n")
    file.chmod(0o755)


def with_scripts(installation):
    write_program(installation.venv_bin / "python", 'printf \'<%s>\' "${1##*/}" "$2"; echo')
    installation.probe("set-up").check()
    installation.script = installation.tools / f"activate_orvik_{installation.name}.sh"
    installation.activate = f". {shlex.quote(str(installation.script))}"
    installation.deactivate = installation.activate.replace("/activate_", "/deactivate_")
    return installation


@pytest.fixture
def installation(user, lay_out):
    (user.home / "Desktop").mkdir()
    (user.home / ".zshrc").touch()
    yield with_scripts(lay_out(user, FOLDER, NAME, VARIABLES))
    assert not list(user.root.rglob("boom"))


def session(user, shell, *lines, **options):
    """Returns the output of the lines, and the environment at each DUMP."""
    # A shell would become its last program, and lower SHLVL for it.
    outcome = user.run(shell, "-eu", "-c", "\n".join([*lines, "true"]), **options).check()
    assert outcome.stderr == ""
    dumps = [json.loads(line) for line in outcome.stdout.splitlines() if line.startswith('{"')]
    return outcome.stdout, dumps


@each_shell
def test_values_arrive_unchanged_and_deactivation_restores_everything(user, installation, shell):
    path = f"/usr/bin::{installation.tool_bin}:/bin"
    own = {"PATH": path, "EDITOR": "my 'own'", "PYTHONHOME": "/usr", "VIRTUAL_ENV": "/mine", "ORVIK_PATH": ""}
    lines = [DUMP, installation.activate, DUMP, installation.deactivate, DUMP, "! command -v orvik.py"]
    _, (before, active, after) = session(user, shell, *lines, environment=own)

    expected = {
        **VARIABLES,
        "PATH": f"{installation.venv_bin}:{installation.tool_bin}:{path}",
        "ORVIK_PATH": str(installation.checkout),
        "ORVIK_PYTHON_ENV_PATH": str(installation.venv),
        "VIRTUAL_ENV": str(installation.venv),
        "ORVIK_VERSION": "5.14.2",
        "QEV_ORVIK_VERSION": "5.14",
        "PYTHONHOME": None,
    }
    assert {name: active.get(name) for name in expected} == expected
    assert after == before


@each_shell
def test_a_second_installation_takes_the_place_of_the_first(user, installation, lay_out, shell):
    other = with_scripts(lay_out(user, "other", "master", {}))
    lines = [DUMP, installation.activate, other.activate, DUMP, other.deactivate, DUMP]
    _, (before, active, after) = session(user, shell, *lines)
    assert not any(FOLDER in value for value in active.values()) and "TOOL_HOME" not in active
    assert after == before


@each_shell
def test_printing_the_environment_and_the_usage_changes_nothing(user, installation, shell):
    lines = [DUMP, f"{installation.activate} -e", f"{installation.deactivate} -h", DUMP]
    output, (before, after) = session(user, shell, *lines)
    assert (
        f"PATH={installation.tool_bin}:{installation.venv_bin}\nQEV_ORVIK_VERSION=5.14\nORVIK_VERSION=5.14.2\n"
        f"SYSTEM_PATH=/usr/bin:/bin\nORVIK_TOOLS_PATH={installation.tools}\n"
    ) in output
    assert f"Removes the QEV-ORVIK environment for {NAME} from" in output
    assert after == before


@each_shell
def test_activation_defines_the_commands_and_selects_the_installation(user, installation, shell):
    write_program(user.work / "qob", "printf '[%s]' \"$@\"")
    write_program(installation.tool_bin / "qob", "exit 1")
    commands = ["orvik.py", "qevtool.py", "qevefuse.py", "qevsecure.py", "refreshctl.py", "layoutctl.py"]
    lines = [installation.activate, *(f"{command} 'a b'" for command in commands)]
    output, _ = session(user, shell, *lines, environment={"PATH": f"{user.work}:/usr/bin:/bin"})
    assert output.endswith(f"[select][{NAME}]qob select {NAME}\n" + "".join(f"<{name}><a b>\n" for name in commands))


def test_a_command_runs_in_the_environment_and_gives_its_exit_code(user, installation):
    outcome = user.probe("activation", "run", installation.script, "orvik.py $ORVIK_VERSION\n(exit 7)").check(7)
    assert outcome.stdout.endswith("<orvik.py><5.14.2>\n")
    assert "ran" not in user.probe("activation", "run", user.work / "missing.sh", "echo ran").check(1).stdout


@pytest.mark.parametrize("shell", ["/bin/bash", "/usr/bin/zsh", "/bin/sh"])
def test_the_commands_work_in_whichever_shell_the_user_has(user, installation, shell):
    terminal = user.terminal(
        user.probe_executable("activation"), "shell", installation.script, environment={"SHELL": shell}
    )
    terminal.answer("You can now use ORVIK commands", "qevtool.py $0$ORVIK_VERSION; exit 3")
    assert terminal.finish() == 3
    assert f"<qevtool.py><{shell}5.14.2>" in terminal.transcript()
    assert [file.name for file in user.temporary.iterdir()] == ["context.json"]


def test_the_desktop_entry_opens_that_shell_when_read_by_glib(user, installation):
    glib = pytest.importorskip("gi.repository.GLib")
    entry = glib.KeyFile()
    entry.load_from_file(str(user.home / "Desktop" / f"ORVIK_{NAME}.desktop"), glib.KeyFileFlags.NONE)
    _, command = glib.shell_parse_argv(entry.get_string("Desktop Entry", "Exec").replace("%%", "%"))
    assert user.run(*command, input="orvik.py build").check().stdout.endswith("<orvik.py><build>\n")


def test_components_are_fetched_in_the_checkout_even_after_a_failed_sync(installation):
    write_program(installation.venv_bin / "kepplet", 'printf \'[%s]\' "$PWD" "$@"; [ $1 = cooking ]')
    outcome = installation.probe("set-up", "--components").check()
    checkout, tools = installation.checkout, installation.tools
    assert f"[{checkout}][registry][sync][--resolution=latest][--recursive][{tools}]" in outcome.stdout
    assert f"[{checkout}][cooking][stock]" in outcome.stdout
    assert "Failed to synchronize components." in outcome.stderr
    assert "Required components successfully downloaded" in outcome.stderr


@pytest.mark.parametrize(
    "blocked, code, message",
    [
        ("tools/activate_orvik_v5.sh", 1, "Failed to create activation script: Unable to write file"),
        ("tools/deactivate_orvik_v5.sh", 0, "Failed to create Shell deactivation script Unable to write file"),
        ("Desktop/ORVIK_v5.desktop", 0, "Failed to create desktop shortcut Unable to write file"),
    ],
)
def test_only_a_missing_activation_script_fails_the_set_up(user, lay_out, blocked, code, message):
    (user.home / blocked / "in the way").mkdir(parents=True)
    assert message in lay_out(user, "", "v5", {}).probe("set-up").check(code).stderr
