"""What a later run makes of the constraints file and the environment that an earlier one left."""

import os
import time

from sandbox import CutShort

DAY = 86_400


def test_a_broken_download_or_a_broken_environment_does_not_outlive_the_next_run(user, sandbox):
    constraints = user.tools / "qevorvik.constraints.v5.4.txt"
    constraints.parent.mkdir(parents=True)
    constraints.write_text("orvik-core==0.1\n")
    os.utime(constraints, (time.time() - 2 * DAY,) * 2)
    sandbox.keep_tools("compiler")
    sandbox.inject(constraints.name, CutShort())

    assert "Failed to download constraints file: " in user.qob("install").check().stderr
    assert constraints.read_text() == "orvik-core==0.1\n"

    sandbox.clear_faults()
    [pip] = user.tools.glob("python/**/site-packages/pip/__main__.py")
    pip.write_text("raise SystemExit('damaged')\n")

    assert "retrying with a full reinstall" in user.qob("install", "-c", "qob_config.toml").check().stderr
    assert user.qob("run", "orvik.py --version").check().stdout.endswith("(orvik-core 1.4.0)\n")
