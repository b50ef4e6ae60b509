"""A screen of the test's own, with the little that a window manager and a keyboard would do."""

import ctypes

from .waiting import wait_until

CLIENT_MESSAGE = 33


class ClientMessage(ctypes.Structure):
    """Xlib's XClientMessageEvent, padded to the size of an XEvent."""

    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 17),
    ]


class Display:
    """Without a window manager, a window gets the keyboard only through `focus`."""

    def __init__(self, user):
        self._user = user
        server = user.start("Xvfb", "-displayfd", "1", "-screen", "0", "1400x1100x24", "-nolisten", "tcp", "-noreset")
        self._server = server
        self.name = ":" + wait_until(lambda: server.stdout().endswith("\n") and server.stdout().strip(), server.output)

    def stop(self):
        """Lets the server remove its socket."""
        self._server.interrupt()
        self._server.finish()

    def run(self, *command):
        return self._user.run(*command, environment={"DISPLAY": self.name}).stdout

    def windows(self):
        """The ids of qob's visible windows."""
        return self.run("xdotool", "search", "--onlyvisible", "--class", "qob").split()

    def focus(self, window):
        self.run("xdotool", "windowfocus", "--sync", window)

    def press_close_button(self, window):
        xlib = ctypes.CDLL("libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        connection = ctypes.c_void_p(xlib.XOpenDisplay(self.name.encode()))
        protocols, delete = (xlib.XInternAtom(connection, name, 0) for name in (b"WM_PROTOCOLS", b"WM_DELETE_WINDOW"))
        message = ClientMessage(type=CLIENT_MESSAGE, window=int(window), message_type=protocols, format=32)
        message.data[0] = delete
        xlib.XSendEvent(connection, ctypes.c_ulong(int(window)), 0, ctypes.c_long(0), ctypes.byref(message))
        xlib.XCloseDisplay(connection)
