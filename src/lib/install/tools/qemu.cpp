/*
 * Checks the host's prerequisites for QEMU, but only when a requested tool's name contains "qemu".
 */
#include "install/tools/qemu.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "base/translate.hpp"
#include "system/prerequisites/check.hpp"

namespace qob {

bool is_qemu_tool(std::string_view name) {
  return contains(name, "qemu");
}

Result<void, QemuObstacle> check_qemu_tools(const Strings& tool_names) {
  if (std::ranges::none_of(tool_names, is_qemu_tool)) {
    return {};
  }
  // Two results stop the installation: the check itself failed, or it ran and listed what is
  // missing. Each fills its own field of the obstacle.
  const auto missing = check_qemu_prerequisites();
  if (!missing) {
    log::error("{}: {}", translate("wizard.qemu.prerequisites.check_error"), missing.error());
    return fail(QemuObstacle{.check_error = missing.error()});
  }
  if (!missing->empty()) {
    log::error("{}: {}", translate("wizard.qemu.prerequisites.missing"), debug_list(*missing));
    return fail(QemuObstacle{.missing = *missing});
  }
  return {};
}

}  // namespace qob
