"""The time that the sandbox takes over git's requests, which no client can shorten."""

import time


class GitServerClock:
    """Adds up the time of all answers of `sandbox`'s git host from now on."""

    def __init__(self, sandbox):
        self._answer, sandbox.git.answer = sandbox.git.answer, self._timed_answer
        self._durations = []

    def take_seconds(self):
        """The sum since the last call."""
        durations, self._durations = self._durations, []
        return sum(durations)

    def _timed_answer(self, request):
        start = time.perf_counter()
        response = self._answer(request)
        self._durations.append(time.perf_counter() - start)
        return response
