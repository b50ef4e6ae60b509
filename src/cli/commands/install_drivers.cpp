#include "base/log.hpp"
#include "base/translate.hpp"
#include "cli/commands/handlers.hpp"
#include "system/drivers/install.hpp"

namespace qob::cli {

Result<void> handle_install_drivers(const Invocation&) {
  log::info(translate("drivers.installing"));
  const auto installed = install_windows_drivers();
  if (installed) {
    log::info(translate("drivers.success"));
  } else {
    log::error(translate("drivers.failed", {{"error", installed.error()}}));
  }
  return installed;
}

}  // namespace qob::cli
