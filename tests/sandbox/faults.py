"""The ways in which a server can misbehave. Each is given the response that would have been right."""

import base64
import threading
import time
from dataclasses import dataclass, field, replace

from .entries import to_bytes
from .server import Response


class Fault:
    def send(self, exchange, response):
        raise NotImplementedError

    def release(self):
        """Lets go of the requests that this fault holds."""


@dataclass
class Status(Fault):
    code: int
    body: object = "<html><body>Something went wrong</body></html>"

    def send(self, exchange, response):
        exchange.send(Response(self.code, to_bytes(self.body)))


@dataclass
class Redirect(Fault):
    url: str

    def send(self, exchange, response):
        exchange.send(Response(302, headers={"Location": self.url}))


class HangUp(Fault):
    """Closes the connection without a word."""

    def send(self, exchange, response):
        exchange.hang_up()


class CutShort(Fault):
    """Promises the whole body and closes the connection after half of it."""

    def send(self, exchange, response):
        exchange.send_head(response)
        exchange.send_body(response.body[: len(response.body) // 2])
        exchange.hang_up()


class WrongBytes(Fault):
    """Sends a body of the right length with one byte changed."""

    def send(self, exchange, response):
        body = bytearray(response.body)
        body[len(body) // 2] ^= 0xFF
        exchange.send(replace(response, body=bytes(body)))


class NoLength(Fault):
    """Sends the whole body without announcing its length."""

    def send(self, exchange, response):
        exchange.send_head(response, with_length=False)
        exchange.send_body(response.body)


@dataclass
class Endless(Fault):
    """Sends the body over and over without announcing a length, until the client hangs up. `sent` counts the bytes."""

    sent: int = 0
    _released: threading.Event = field(default_factory=threading.Event, init=False, repr=False)

    def send(self, exchange, response):
        exchange.send_head(response, with_length=False)
        if exchange.command == "HEAD":
            return
        piece = (response.body or b"\0") * (1 + 65536 // max(1, len(response.body)))
        while not self._released.is_set():
            exchange.send_body(piece)
            self.sent += len(piece)

    def release(self):
        self._released.set()


@dataclass
class LongerLength(Fault):
    """Announces a Content-Length of `length`, sends the real body and hangs up."""

    length: int = 1 << 40
    sent: int = 0

    def send(self, exchange, response):
        exchange.send_head(replace(response, headers={**response.headers, "Content-Length": self.length}))
        exchange.send_body(response.body)
        self.sent += len(response.body)
        exchange.hang_up()


@dataclass
class Stall(Fault):
    """Falls silent, before the head or in the middle of the body, until `release` or the sandbox's end."""

    in_body: bool = False
    _released: threading.Event = field(default_factory=threading.Event, init=False, repr=False)

    def send(self, exchange, response):
        if not self.in_body:
            self._released.wait()
        half = len(response.body) // 2
        exchange.send_head(response)
        exchange.send_body(response.body[:half])
        self._released.wait()
        exchange.send_body(response.body[half:])

    def release(self):
        self._released.set()


@dataclass
class Delay(Fault):
    seconds: float

    def send(self, exchange, response):
        time.sleep(self.seconds)
        exchange.send(response)


@dataclass
class Throttle(Fault):
    bytes_per_second: int

    def send(self, exchange, response):
        exchange.send_head(response)
        step = max(1, self.bytes_per_second // 50)
        for start in range(0, len(response.body), step):
            piece = response.body[start : start + step]
            time.sleep(len(piece) / self.bytes_per_second)
            exchange.send_body(piece)


@dataclass
class Password(Fault):
    """Answers only a client that logs in."""

    user: str
    password: str

    def send(self, exchange, response):
        expected = "Basic " + base64.b64encode(f"{self.user}:{self.password}".encode()).decode()
        challenge = Response(401, headers={"WWW-Authenticate": 'Basic realm="sandbox"'})
        exchange.send(response if exchange.asked.headers.get("Authorization") == expected else challenge)
