#pragma once

#include <optional>

#include "base/result.hpp"
#include "base/text.hpp"

namespace qob {

/// Why QEMU cannot be installed: exactly one of the two is filled.
struct QemuObstacle {
  std::optional<Error> check_error;
  Strings missing;
};

bool is_qemu_tool(std::string_view name);

/// When one of the tools is a QEMU, checks what that needs of the host. An obstacle has been logged.
Result<void, QemuObstacle> check_qemu_tools(const Strings& tool_names);

}  // namespace qob
