"""Where runs keep their records, on the machines that users have: homes made with the umask of a group of the user's
own, two first runs at once, another user's home under sudo, and records that cannot be taken away or listed. Each
test sweeps in a PID namespace of its own."""

import os
import shutil
import signal
import subprocess
import tempfile
import uuid
from pathlib import Path

import pytest

from harness import LinuxUser, places, wait_until
from harness.namespace import Namespace, children_of
from sandbox import Stall
from test_dead_runs import FETCH, UNDER_A_DEAD_RUN, as_root, has_ended, state_of
from test_run_records import is_qob
from test_stops import INSTALL, programs_of_the_run

pytestmark = as_root

# Sweeps, and fails after that: no such version is installed.
SWEEP = ("remove", "v0.0.0")

# An account that the machine does not have, which a test's namespace gives the account listings that it needs.
ACCOUNT = 4711
ROOT_ACCOUNTS = ("root:x:0:0:root:/root:/bin/sh\n", "root:x:0:\n")


@pytest.fixture
def tester(sandbox):
    """User ACCOUNT, whose home and state folder were made with the umask 002 of a system where each user has a group
    of their own, as a program other than qob made them first."""
    root = Path(tempfile.mkdtemp(prefix="qob-tester-"))
    root.chmod(0o755)
    try:
        with LinuxUser(root / "user", sandbox.environment()) as present:
            present.launcher = ("setpriv", f"--reuid={ACCOUNT}", f"--regid={ACCOUNT}", "--clear-groups", "--")
            state = present.home / ".local" / "state"
            state.mkdir(parents=True)
            for folder in (present.home, present.home / ".local", state):
                folder.chmod(0o775)
            subprocess.run(["chown", "-R", f"{ACCOUNT}:{ACCOUNT}", present.root], check=True)
            yield present
    finally:
        shutil.rmtree(root)


def boot_folder(user):
    [records] = user.run_records
    return records / Path("/proc/sys/kernel/random/boot_id").read_text().strip()


def dead_runs_work(user, before=""):
    """A program of a run of `user` that died, with its record, in a namespace that first runs `before` as root."""
    namespace = Namespace(user, f"{before}\n{UNDER_A_DEAD_RUN}", *user.launcher, "sleep", "600")
    user.record_run(f"{namespace.inode}:99999:1")
    return namespace, wait_until(lambda: next(children_of(namespace.first), None))


def account_line(group):
    return f"tester:x:{ACCOUNT}:{group}::/:/bin/sh\n"


# The account listings, and whether the group of the state folder holds nobody but the tester.
LISTINGS = {
    "a group of the user's own": (account_line(ACCOUNT), f"tester:x:{ACCOUNT}:\n", True),
    "the user's own group, named a member": (account_line(ACCOUNT), f"tester:x:{ACCOUNT}:tester\n", True),
    "a group with another member": (account_line(ACCOUNT), f"tester:x:{ACCOUNT}:other\n", False),
    "a member that is no account": (account_line(ACCOUNT), f"tester:x:{ACCOUNT}:gone\n", False),
    "another account's own group": (
        account_line(ACCOUNT) + f"other:x:{ACCOUNT + 1}:{ACCOUNT}::/:/bin/sh\n",
        f"tester:x:{ACCOUNT}:\n",
        False,
    ),
    "a group that is not listed": (account_line(ACCOUNT), "", False),
}


def with_accounts(user, listing):
    """What makes a namespace see only the accounts and groups of `listing` besides root's."""
    accounts, groups, _ = LISTINGS[listing]
    passwd, group = user.root / "passwd", user.root / "group"
    passwd.write_text(ROOT_ACCOUNTS[0] + accounts)
    group.write_text(ROOT_ACCOUNTS[1] + groups)
    return f"mount --bind {passwd} /etc/passwd && mount --bind {group} /etc/group"


@pytest.mark.parametrize("listing", LISTINGS)
def test_a_state_folder_that_only_the_users_own_group_may_write_in_is_trusted(tester, listing):
    namespace, program = dead_runs_work(tester, with_accounts(tester, listing))

    swept = namespace.run(tester, tester.executable, *SWEEP).check(1)

    private = LISTINGS[listing][2]
    assert has_ended(program) == private
    assert (f"others may write in {tester.home / '.local/state'}" in swept.stderr) != private, swept.stderr


def test_a_state_folder_that_others_may_write_in_is_refused_whatever_its_group(tester):
    (tester.home / ".local/state").chmod(0o777)
    namespace, program = dead_runs_work(tester, with_accounts(tester, "a group of the user's own"))

    swept = namespace.run(tester, tester.executable, *SWEEP).check(1)

    assert not has_ended(program)
    assert f"others may write in {tester.home / '.local/state'}" in swept.stderr


def stalled_install(namespace, user, sandbox, environment=None):
    """An installation that has made its record and waits in its first fetch until the stall is released."""
    sandbox.keep_tools("compiler")
    stall = sandbox.inject(FETCH, Stall(in_body=True), times=1)
    # Entering the namespace's mounts leaves the user in its root folder, where the installation cannot save its
    # settings.
    in_work = ("sh", "-c", 'cd "$0" && exec "$@"', user.work)
    run = namespace.start(user, *in_work, user.executable, *INSTALL, environment=environment)
    return run, stall


def test_a_first_run_takes_the_state_folder_that_another_made_meanwhile(nobody, sandbox):
    state = nobody.home / "fresh" / "state"
    held = nobody.work / "held"
    # Held just before it makes the folder above the state folder, which it found missing.
    holding = {
        "XDG_STATE_HOME": state,
        "LD_PRELOAD": places.built(nobody.build / "tests" / "libheld_calls_probe.so"),
        "HELD_MAKING": "fresh",
        "HELD_MARK": held,
    }
    namespace = Namespace(nobody)
    run, stall = stalled_install(namespace, nobody, sandbox, holding)
    wait_until(lambda: held.exists() and held.read_text() != "")
    subprocess.run([*nobody.launcher, "mkdir", "-p", state], check=True)
    held.write_text("")
    sandbox.wait_for_request(FETCH)

    boot = state / "qob/runs" / boot_folder(nobody).name
    assert [path.name.split(":")[0] for path in boot.iterdir()] == [str(namespace.inode)]
    stall.release()
    finished = run.finish().check()
    assert list(boot.iterdir()) == []
    assert "not recorded" not in finished.stderr


def test_a_run_under_sudo_makes_no_folder_in_the_home_of_the_user(nobody, sandbox):
    # Root, with the user's home, as `sudo` leaves it.
    sandbox.keep_tools("compiler")
    refused = nobody.run(nobody.executable, *INSTALL, launcher=()).check(1)

    # Neither the records nor the log: either would make `.local` root's, and keep the user out of their own folders.
    assert list(nobody.home.iterdir()) == []
    assert "is the home folder of the user nobody" in refused.stderr


@pytest.mark.parametrize("folder", [".", ".local/share/qob/logs"], ids=["working directory", "log folder"])
def test_a_command_under_sudo_in_the_home_of_the_user_makes_no_log_file_there(nobody, folder):
    # Root, with the user's home and in it, as `sudo -E` leaves it: the log goes neither to the log folder, even one that
    # the user has, nor to the working directory, but a log that the user has in either already takes the records.
    subprocess.run([*nobody.launcher, "mkdir", "-p", nobody.home / folder], check=True)
    before = sorted(nobody.home.rglob("*"))
    nobody.qob("list", launcher=(), directory=nobody.home).check()
    assert sorted(nobody.home.rglob("*")) == before

    log = nobody.home / folder / "qob.log"
    subprocess.run([*nobody.launcher, "touch", log], check=True)
    nobody.qob("list", launcher=(), directory=nobody.home).check()
    assert "INFO - Listing installed versions" in log.read_text() and log.stat().st_uid == 65534


def test_a_record_that_stays_at_the_runs_end_says_that_the_run_ended(nobody, sandbox):
    namespace = Namespace(nobody)
    run, stall = stalled_install(namespace, nobody, sandbox)
    sandbox.wait_for_request(FETCH)
    boot = boot_folder(nobody)
    [record] = boot.iterdir()
    boot.chmod(0o500)  # Its records can be written, but not taken away.
    stall.release()
    finished = run.finish().check()
    assert "This run's record stays, marked as ended" in finished.stderr
    assert record.read_text().splitlines()[-1] == "ended"

    # A program that carries the mark of that run, such as one that it started to outlive it.
    starter = namespace.start(nobody, "sleep", "600", environment={"QOB_WORK_OF_RECORDED_RUN": record.name})
    program = namespace.started_below(starter)
    wait_until(lambda: Path(f"/proc/{program}/cmdline").read_bytes().startswith(b"sleep\0"))
    namespace.run(nobody, nobody.executable, *SWEEP).check(1)

    assert state_of(program) == "S"


def test_records_that_cannot_be_listed_are_said_to_be_so(nobody):
    namespace, program = dead_runs_work(nobody)
    held = nobody.work / "held"
    # Held as it lists the folder that it opened, until the folder can no longer be read.
    holding = {
        "LD_PRELOAD": places.built(nobody.build / "tests" / "libheld_calls_probe.so"),
        "HELD_OPENING": ".",
        "HELD_MARK": held,
    }
    sweeping = namespace.start(nobody, nobody.executable, *SWEEP, environment=holding)
    wait_until(lambda: held.exists() and held.read_text() != "")
    boot_folder(nobody).chmod(0o300)
    held.write_text("")
    swept = sweeping.finish().check(1)

    assert not has_ended(program)
    assert f"Failed to list {boot_folder(nobody)}" in swept.stderr


def test_where_runs_are_not_recorded_a_killed_runs_program_is_never_left_stopped(tester, sandbox):
    (tester.home / ".local/state").chmod(0o777)
    mark = uuid.uuid4().hex
    namespace = Namespace(tester)
    run, stall = stalled_install(namespace, tester, sandbox, {"QOB_RUN_MARK": mark})
    sandbox.wait_for_request(FETCH)
    qob = namespace.started_below(run)
    [keeper] = [process for process in children_of(qob) if is_qob(process, tester)]
    children = [process for process in children_of(qob) if process != keeper]
    # Those of its checks that have not ended between the two looks.
    programs = [process for process in children if process in programs_of_the_run(mark)]
    assert programs

    # As `pkill -9 qob` does, the keeper first, so that it cannot end the children itself.
    os.kill(keeper, signal.SIGKILL)
    os.kill(qob, signal.SIGKILL)
    run.end_code()
    stall.release()

    # Their parent's death signal has come by the time that it could be waited for: each stops, or ends.
    wait_until(lambda: all(state_of(program) in (None, "Z", "T") for program in programs))
    assert [state_of(program) for program in programs if state_of(program) == "T"] == []
