#include "system/drivers/driver_list.hpp"

#include "net/addresses.hpp"

namespace qob {

std::vector<DriverInfo> get_windows_drivers() {
  using addresses::driver_archive;
  return {
      {.name = "CP210x USB to UART Bridge VCP Drivers",
       .url = driver_archive("orvik-installer", "CP210x_Universal_Windows_Driver.zip"),
       .inf_path = "silabser.inf"},
      {.name = "FTDI driver",
       .url = driver_archive("orvik-installer", "CDM_v2.12.28_WHQL_Certified.zip"),
       .inf_path = "ftdiport.inf"},
      {.name = "QEV10 USB JTAG Driver",
       .url = driver_archive("orvik-driver", "orvik-driver-qev10-usb-jtag.zip"),
       .inf_path = "qev_usb_jtag.inf"},
      {.name = "CH341SER Driver",
       .url = driver_archive("orvik-installer", "CH341SER.ZIP"),
       .inf_path = "CH341SER/CH341SER.INF"},
  };
}

}  // namespace qob
