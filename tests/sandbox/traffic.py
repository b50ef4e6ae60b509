"""The record of all requests, and the faults that lie in wait for some of them."""

import math
import threading
from dataclasses import dataclass

from .faults import Fault


@dataclass(frozen=True)
class Selection:
    """The requests whose path holds `path`, narrowed by whatever else is given."""

    path: str = ""
    host: str | None = None
    method: str | None = None
    agent: str = ""

    def holds(self, request):
        return (
            self.path in request.path
            and self.host in (None, request.host)
            and self.method in (None, request.method)
            and self.agent in request.headers.get("User-Agent", "")
        )


@dataclass
class Injection:
    selection: Selection
    fault: Fault
    remaining: float


class Traffic:
    def __init__(self):
        self._changed = threading.Condition()
        self._requests = []
        self._injections = []

    def requests(self, path="", **narrowed):
        """The requests so far, oldest first, selected as by `Selection`."""
        with self._changed:
            return list(filter(Selection(path, **narrowed).holds, self._requests))

    def wait_for_request(self, path="", timeout=120, **narrowed):
        with self._changed:
            found = self._changed.wait_for(lambda: self.requests(path, **narrowed), timeout)
        assert found, f"no request for {path!r} came"
        return found[0]

    def forget_requests(self):
        with self._changed:
            self._requests.clear()

    def inject(self, path, fault, times=math.inf, **narrowed):
        """Lets `fault` answer the next `times` selected requests. Of several that apply, the earliest does."""
        with self._changed:
            self._injections.append(Injection(Selection(path, **narrowed), fault, times))
        return fault

    def clear_faults(self):
        with self._changed:
            for injection in self._injections:
                injection.fault.release()
            self._injections.clear()

    def record(self, request):
        """Notes `request` and returns the fault that it meets, if any."""
        with self._changed:
            self._requests.append(request)
            self._changed.notify_all()
            for injection in self._injections:
                if injection.remaining > 0 and injection.selection.holds(request):
                    injection.remaining -= 1
                    return injection.fault
        return None
