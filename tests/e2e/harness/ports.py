"""Ports of 127.0.0.1 that are surely those of a program that the test started.

A port that is found free and then handed to a program may be taken meanwhile by any other program, which would then
answer in its place. So a port counts only once the program itself is seen to listen on it: the kernel's table of TCP
sockets gives the port of each socket by its inode, and the folder of a process in /proc the inodes of its sockets.
"""

import contextlib
import os
import random
from pathlib import Path

from .waiting import wait_until

LISTENING = "0A"
# 127.0.0.1 and every address, as the table spells them.
LOOPBACK = {"0100007F", "00000000"}
STARTS = 10


def _sockets(pid):
    """The inodes of the sockets that the process and its descendants hold."""
    inodes, pending = set(), [pid]
    while pending:
        process = pending.pop()
        with contextlib.suppress(OSError):  # Ended meanwhile.
            for task in Path(f"/proc/{process}/task").iterdir():
                pending += [int(child) for child in (task / "children").read_text().split()]
            for descriptor in Path(f"/proc/{process}/fd").iterdir():
                with contextlib.suppress(OSError):
                    target = os.readlink(descriptor)
                    if target.startswith("socket:["):
                        inodes.add(target.removeprefix("socket:[").removesuffix("]"))
    return inodes


def _table(pid="self"):
    """Each TCP socket of the network namespace of the process, as (address, port, state, inode)."""
    with contextlib.suppress(OSError):
        for line in Path(f"/proc/{pid}/net/tcp").read_text().splitlines()[1:]:
            fields = line.split()
            address, port = fields[1].split(":")
            yield address, int(port, 16), fields[3], fields[9]


def _listeners(pid):
    """The ports of 127.0.0.1 with a listening socket: those of the process and of those that it started, and those of
    any other."""
    inodes = _sockets(pid)
    own, others = set(), set()
    for address, port, state, inode in _table(pid):
        if state == LISTENING and address in LOOPBACK:
            (own if inode in inodes else others).add(port)
    return own, others


def listening_ports(pid):
    """The ports of 127.0.0.1 on which the process, or a process that it started, listens."""
    return _listeners(pid)[0]


def chosen_port(process):
    """The port that a program chose itself, once it listens there: it must listen on only one."""
    (port,) = wait_until(lambda: listening_ports(process.pid), process.output)
    return port


def unused_ports():
    """Ports that no socket uses now, below the range from which the kernel hands out ports to those who ask for any,
    so that neither another program's listener nor its connections come by them unasked."""
    lowest = int(Path("/proc/sys/net/ipv4/ip_local_port_range").read_text().split()[0])
    while True:
        port = random.randrange(lowest // 2, lowest)
        if all(used != port for _, used, _, _ in _table()):
            yield port


def start_listening(start, refused, ports=None):
    """Starts a program that must be told its port, and returns it with a port on which it has been seen to listen.

    `start(port)` starts it. A start whose program ends, or reports through `refused(process)` that it could not listen,
    or whose port another holds meanwhile, is ended and tried again on another of `ports`. Each such start is printed,
    with the reason, for pytest to show with the test's output, since it may have written to the program's files before
    it was ended.
    """
    ports = ports or unused_ports()
    for _ in range(STARTS):
        port = next(ports)
        process = start(port)

        def outcome():
            own, others = _listeners(process.pid)
            if port in own:
                return "listening"
            if port in others:
                return "another program took the port first"
            if not process.is_running():
                return "it ended"
            return refused(process) and "it could not listen there"

        lost = wait_until(outcome, process.output)
        if lost == "listening":
            return process, port
        process.kill()
        print(f"A start that was to listen on port {port} is ended and made again, since {lost}:\n{process.output()}")
    raise AssertionError(f"another program took the port of each of {STARTS} starts")
