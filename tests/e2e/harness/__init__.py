"""Runs the real executables as a user would: in a scratch home folder, through pipes or on a terminal."""

from .desktop import CommandFailed, Desktop
from .display import Display
from .page import Page
from .terminal import Key
from .user import LinuxUser
from .waiting import wait_until
from .window import Window
from .windows_user import WindowsUser

__all__ = ["CommandFailed", "Desktop", "Display", "Key", "LinuxUser", "Page", "Window", "WindowsUser", "wait_until"]
