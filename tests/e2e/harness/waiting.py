import time

# Seconds after which something counts as hung. Generous, since a busy machine must not fail a test.
PATIENCE = 240


def wait_until(condition, complaint=lambda: "the condition never held"):
    """Returns the first true value of `condition()`."""
    deadline = time.monotonic() + PATIENCE
    while not (value := condition()):
        assert time.monotonic() < deadline, complaint()
        time.sleep(0.01)
    return value
