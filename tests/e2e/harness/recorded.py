"""Installations that exist only as entries and bare folders, which is all that managing them needs."""

import json


def install(user, *names, folder=None):
    """Records an installation for each name, with the ids id0, id1 and so on. The first is selected."""
    folder = folder or user.tools
    folder.mkdir(parents=True, exist_ok=True)
    entries = []
    for number, name in enumerate(names):
        (checkout(user, number) / "tools").mkdir(parents=True)
        script = folder / f"activate_orvik_{number}.sh"
        script.write_text(f"export ACTIVE=id{number}\n")
        paths = {"path": checkout(user, number), "orvikToolsPath": user.tools, "activationScript": script}
        entries.append({"id": f"id{number}", "name": name, **{key: user.host_path(paths[key]) for key in paths}})
    content = {"gitPath": "git", "orvikInstalled": entries, "orvikSelectedId": "id0"}
    (folder / "qob_orvik.json").write_text(json.dumps(content))


def install_at(user, *entries):
    """Records an entry for each (name, checkout folder below the base), with the ids id0, id1 and so on, and the
    script that the name gives. Returns the entries."""
    user.tools.mkdir(parents=True, exist_ok=True)
    recorded = []
    for number, (name, folder) in enumerate(entries):
        (user.base / folder).mkdir(parents=True, exist_ok=True)
        script = user.tools / activation_script(user, name.replace("/", "_"))
        paths = {"path": user.base / folder, "orvikToolsPath": user.tools, "activationScript": script}
        recorded.append({"id": f"id{number}", "name": name, **{key: user.host_path(paths[key]) for key in paths}})
    content = {"gitPath": "git", "orvikInstalled": recorded, "orvikSelectedId": "id0"}
    user.installations_file.write_text(json.dumps(content))
    return recorded


def activation_script(user, name):
    return f"Microsoft.{name}.PowerShell_profile.ps1" if user.is_windows else f"activate_orvik_{name}.sh"


def checkout(user, number):
    return user.base / str(number) / "qev-orvik"


def names(user):
    return [entry["name"] for entry in user.installations()]


def record(user, number, version, **changes):
    """Lays out an installation that `qob import` takes, and describes it."""
    checkout, environment = user.work / "old" / f"checkout{number}", user.work / "old tools/python_env" / f"env{number}"
    for folder in (checkout, environment / "bin"):
        folder.mkdir(parents=True, exist_ok=True)
    variables = {
        "ORVIK_PYTHON_ENV_PATH": user.host_path(environment),
        "PATH": "/opt/first:/opt/second",
        "QEV_ORVIK_VERSION": "stale",
        "BOARD": "it's a $board",
    }
    return {
        "id": number,
        "orvikLocation": user.host_path(checkout),
        "orvikVersion": version,
        "active": True,
        "systemGitExecutablePath": "",
        "systemPythonExecutablePath": "",
        "envVars": variables,
        **changes,
    }


def run_import(user, *records):
    (user.work / "tool_set.json").write_text(json.dumps(records))
    return user.qob("import", "tool_set.json")
