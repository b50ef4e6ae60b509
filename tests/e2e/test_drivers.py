"""`qob install-drivers`. Wine's driver store takes any well-formed INF file, signed or not."""

from sandbox import File, Status, archive_of
from sandbox.windows import DRIVERS


def test_the_drivers_go_into_the_store_once(windows_user):
    first = windows_user.qob("install-drivers").check()
    second = windows_user.qob("install-drivers").check()

    assert first.output.count("Driver installed successfully: ") == 4
    assert second.output.count("Driver is already installed: ") == 4
    assert "Drivers installed successfully." in second.output
    assert (windows_user.root / "windows/inf/CH341SER.INF").exists()
    assert list(windows_user.temporary.iterdir()) == []


def test_a_driver_that_fails_does_not_stop_the_others(sandbox, windows_user, stand_ins):
    unreachable, damaged, without_inf, _ = DRIVERS
    sandbox.inject(unreachable, Status(404))
    sandbox.publish(damaged, b"no zip archive")
    stand_ins.fail("FTDI")  # PowerShell is the second to try a zip archive.
    sandbox.publish(without_inf, archive_of(without_inf, [File("README.txt", "")]))

    output = windows_user.qob("install-drivers").check(1).output

    assert "Failed to download driver CP210x USB to UART Bridge VCP Drivers: HTTP error: 404" in output
    assert "Failed to extract driver FTDI driver: " in output
    assert "Driver file not found: " in output and r"orvik-drivers\QEV10_USB_JTAG_Driver\qev_usb_jtag.inf" in output
    assert "Driver installed successfully: CH341SER Driver" in output
    assert "Failed to install drivers: Some drivers failed to install" in output
    assert list(windows_user.temporary.iterdir()) == []


def test_an_inf_file_that_the_store_refuses_does_not_stop_the_others(sandbox, windows_user):
    refused, *_ = DRIVERS
    sandbox.publish(refused, archive_of(refused, [File(DRIVERS[refused], "[Version\r\nClass=Ports\r\n")]))

    output = windows_user.qob("install-drivers").check(1).output

    # A section name without its bracket.
    assert "Failed to install driver CP210x USB to UART Bridge VCP Drivers: Exit codes: 0, 3758096385" in output
    assert output.count("Driver installed successfully: ") == 3
    assert not (windows_user.root / "windows/inf/silabser.inf").exists()


def test_linux_downloads_no_driver(sandbox, user):
    assert "Driver installation is only supported on Windows." in user.qob("install-drivers").check(1).stderr
    assert sandbox.requests("/dl/") == []
