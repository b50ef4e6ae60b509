"""As much of the W3C WebDriver protocol as the tests need."""

import base64
import http.client
import json

from .waiting import PATIENCE

ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf"


class WebDriverError(Exception):
    pass


def request(port, method, path, body=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=PATIENCE)
    try:
        connection.request(method, path, None if body is None else json.dumps(body))
        response = connection.getresponse()
        value = json.load(response)["value"]
    finally:
        connection.close()
    if response.status != 200:
        raise WebDriverError(f"{value['error']}: {value['message']}")
    return value


class Resource:
    """A session or one of its elements. Both can be searched: by CSS, or by an XPath that starts with "/" or "./"."""

    def __init__(self, port, session, path=""):
        self._port, self._session, self._path = port, session, f"/session/{session}{path}"

    def find_all(self, selector):
        using = "xpath" if selector.startswith(("/", "./")) else "css selector"
        found = self._post("/elements", using=using, value=selector)
        return [Element(self._port, self._session, f"/element/{each[ELEMENT_KEY]}") for each in found]

    def _get(self, path):
        return request(self._port, "GET", self._path + path)

    def _post(self, path, **body):
        return request(self._port, "POST", self._path + path, body)


class Element(Resource):
    def click(self):
        self._post("/click")

    def clear(self):
        self._post("/clear")

    def type(self, text):
        self._post("/value", text=text)

    def text(self):
        return self._get("/text")

    def property(self, name):
        return self._get(f"/property/{name}")

    def is_displayed(self):
        return self._get("/displayed")

    def is_enabled(self):
        return self._get("/enabled")


class Session(Resource):
    def __init__(self, port):
        wishes = {"timeouts": {"script": PATIENCE * 1000}}
        super().__init__(
            port, request(port, "POST", "/session", {"capabilities": {"alwaysMatch": wishes}})["sessionId"]
        )

    def script(self, body, *arguments):
        """The result of a function with that body; a promise is waited for."""
        return self._post("/execute/sync", script=body, args=arguments)

    def screenshot(self):
        """The bytes of a PNG file."""
        return base64.b64decode(self._get("/screenshot"))
