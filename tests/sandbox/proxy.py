"""A forward proxy, for plain requests and CONNECT tunnels, that reaches nothing but 127.0.0.1."""

import http.client
import select
import socket
from urllib.parse import urlsplit

from .server import Response, Server

CONNECTION_HEADERS = {"connection", "proxy-connection", "proxy-authorization", "transfer-encoding"}


class Proxy(Server):
    def __init__(self):
        self.requests = []
        super().__init__("proxy", self._relay)

    def _relay(self, exchange):
        request = exchange.asked
        self.requests.append(request)
        tunnelled = request.method == "CONNECT"
        address = urlsplit(f"//{request.target}" if tunnelled else request.target)
        if address.hostname != "127.0.0.1":
            exchange.send(Response(403, b"The sandbox has no way out"))
        elif tunnelled:
            tunnel(exchange, address)
        else:
            exchange.send(forward(request, address))


def forward(request, address):
    upstream = http.client.HTTPConnection(address.netloc)
    try:
        target = address._replace(scheme="", netloc="").geturl() or "/"
        upstream.request(request.method, target, request.body or None, end_to_end(request.headers))
        reply = upstream.getresponse()
        return Response(reply.status, reply.read(), end_to_end(reply.headers))
    except (OSError, http.client.HTTPException) as error:
        return Response(502, str(error).encode())
    finally:
        upstream.close()


def end_to_end(headers):
    return {name: value for name, value in headers.items() if name.lower() not in CONNECTION_HEADERS}


def tunnel(exchange, address):
    exchange.hang_up()
    with socket.create_connection((address.hostname, address.port)) as upstream:
        exchange.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
        other_end = {exchange.connection: upstream, upstream: exchange.connection}
        while True:
            for source in select.select(list(other_end), [], [])[0]:
                if not (data := source.recv(65536)):
                    return
                other_end[source].sendall(data)
