"""Machines on which no window can open."""

import subprocess


def test_gui_ends_with_a_clear_message(any_user):
    reason = "WebView2 Runtime is not installed" if any_user.is_windows else "there is no display"
    assert reason in any_user.qob("gui").check(101).stderr


def test_the_command_line_runs_where_the_toolkit_does_not_load(user):
    for library in ("libgtk-3.so.0", "libwebkit2gtk-4.1.so.0", "libglib-2.0.so.0"):
        (user.work / library).touch()
    user.environment["LD_LIBRARY_PATH"] = user.work
    user.qob("--version").check(0)
    errors = user.qob("gui").check(101).stderr
    assert "it needs GTK 3 and WebKitGTK 4.1" in errors and "The command line needs none: see `qob --help`." in errors


def test_the_windows_program_carries_its_icon_manifest_and_version(windows_user):
    version = windows_user.qob("--version").stdout.split()[1]
    program = windows_user.executable
    resources = subprocess.check_output(["x86_64-w64-mingw32-windres", "-J", "coff", "-i", program], text=True)
    assert resources.count("/* RT_ICON */") == 6
    assert "Microsoft.Windows.Common-Controls" in resources
    assert f'VALUE "ProductVersion", "{version}"' in resources
