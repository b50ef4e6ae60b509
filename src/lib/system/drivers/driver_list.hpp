#pragma once

#include <string>
#include <vector>

namespace qob {

struct DriverInfo {
  std::string name;
  /// Of a zip archive.
  std::string url;
  /// Inside the archive, with "/" between folders.
  std::string inf_path;
};

/// The USB drivers that make development boards show up as serial and debug devices.
std::vector<DriverInfo> get_windows_drivers();

}  // namespace qob
