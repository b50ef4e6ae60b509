#include "system/drivers/install.hpp"

#include "archive/decompress.hpp"
#include "base/log.hpp"
#include "base/translate.hpp"
#include "host/files.hpp"
#include "host/host.hpp"
#include "host/temporary.hpp"
#include "net/download.hpp"
#include "system/drivers/driver_list.hpp"
#include "system/drivers/inf_file.hpp"

namespace qob {
namespace {

Result<Path> existing_driver_file(Path file) {
  return exists(file) ? Result<Path>(std::move(file)) : fail("Driver file not found: {}", file);
}

/// Returns the INF file.
Result<Path> fetch_driver(const DriverInfo& driver, const Path& folder) {
  QOB_CHECK(ensure_path(folder).map_error(context("Failed to create driver directory {}", folder)));
  QOB_TRY(const auto download, download_file({.url = driver.url, .directory = folder})
                                   .map_error(context("Failed to download driver {}", driver.name)));
  QOB_TRY(const Path archive, existing_driver_file(download.path));
  QOB_CHECK(decompress_archive(archive, folder).map_error(context("Failed to extract driver {}", driver.name)));
  log::info("Decompressed driver: {}", driver.name);
  return existing_driver_file(folder / driver.inf_path);
}

Result<void> install_driver(const DriverInfo& driver, const Path& scratch) {
  QOB_TRY(const Path inf_file, fetch_driver(driver, scratch / "orvik-drivers" / replace_all(driver.name, " ", "_")));
  if (const auto installed = install_driver_inf(inf_file)) {
    log::info("Driver installed successfully: {}", driver.name);
  } else if (installed.error().kind == ErrorKind::AlreadyExists) {
    log::info("Driver is already installed: {}", driver.name);
  } else {
    return fail("Failed to install driver {}: {}", driver.name, installed.error());
  }
  return {};
}

}  // namespace

Result<void> install_windows_drivers() {
  if (!on_windows()) {
    return fail(translate("drivers.windows_only"));
  }
  bool all_drivers_ok = true;
  for (const auto& driver : get_windows_drivers()) {
    QOB_TRY(const auto scratch, TemporaryDirectory::create());
    if (const auto installed = install_driver(driver, scratch.path()); !installed) {
      log::error(installed.error().message);
      all_drivers_ok = false;
    }
  }
  if (!all_drivers_ok) {
    return fail("Some drivers failed to install");
  }
  log::info("All drivers installed successfully");
  return {};
}

}  // namespace qob
