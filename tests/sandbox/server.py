"""One listening address on 127.0.0.1, which hands each request to a function."""

import contextlib
import socket
import socketserver
import sys
import threading
from dataclasses import dataclass, field
from email.message import Message
from http.server import BaseHTTPRequestHandler
from urllib.parse import unquote


@dataclass(frozen=True)
class Request:
    host: str  # The name of the server that was asked.
    method: str
    target: str  # As the request line has it.
    headers: Message = field(repr=False)
    body: bytes = field(repr=False)
    client_port: int = field(repr=False)  # Requests on one connection share it.

    @property
    def path(self):
        return unquote(self.target.partition("?")[0])

    @property
    def query(self):
        return self.target.partition("?")[2]


@dataclass(frozen=True)
class Response:
    status: int = 200
    body: bytes = b""
    headers: dict = field(default_factory=dict)


NOT_FOUND = Response(404, b"404: Not Found")


class Exchange(BaseHTTPRequestHandler):
    """A connection, with the request that is waiting for its answer in `asked`."""

    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def do_GET(self):
        body = self._read_body()
        self.asked = Request(self.server.name, self.command, self.path, self.headers, body, self.client_address[1])
        self.server.answer(self)

    do_HEAD = do_POST = do_CONNECT = do_GET

    def send(self, response):
        self.send_head(response)
        self.send_body(response.body)

    def send_head(self, response, with_length=True):
        self.send_response(response.status)
        length = {"Content-Length": len(response.body)} if with_length else {"Connection": "close"}
        for name, value in {**length, **response.headers}.items():
            self.send_header(name, value)
        self.end_headers()

    def send_body(self, data):
        if self.command != "HEAD":
            self.wfile.write(data)

    def hang_up(self):
        self.close_connection = True

    def log_message(self, *_):
        pass

    def _read_body(self):
        if self.headers.get("Transfer-Encoding") != "chunked":
            return self.rfile.read(int(self.headers.get("Content-Length", 0)))
        body = b""
        while size := int(self.rfile.readline(), 16):
            body += self.rfile.read(size)
            self.rfile.readline()
        self.rfile.readline()
        return body


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    request_queue_size = 128

    def __init__(self, name, answer, tls=None, port=0):
        self.allow_reuse_address = port != 0
        super().__init__(("127.0.0.1", port), Exchange)
        self.name = name
        self.answer = answer
        self.url = f"{'https' if tls else 'http'}://127.0.0.1:{self.server_address[1]}"
        self._tls = tls
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def stop(self):
        """From now on a connection is refused."""
        # This wakes the accepting thread, which would otherwise notice only at its next poll.
        with contextlib.suppress(OSError):
            self.socket.shutdown(socket.SHUT_RDWR)
        self.shutdown()
        self.server_close()

    def finish_request(self, connection, address):
        # The handshake runs here, on the connection's own thread, so that a silent client holds up nobody else.
        with self._tls.wrap_socket(connection, server_side=True) if self._tls else connection as ready:
            super().finish_request(ready, address)
            if self._tls:
                ready.unwrap()

    def handle_error(self, connection, address):
        # Clients that leave early or refuse the certificate are what many tests are about.
        if not isinstance(sys.exc_info()[1], OSError):
            super().handle_error(connection, address)
