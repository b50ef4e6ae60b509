#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// The script recorded for the first installation that matches; it need not exist.
Result<Path> find_activation_script(std::string_view identifier, const std::optional<Path>& file);

/// These two wait for the end and return the exit code. Without the activation script they start nothing.
Result<std::uint32_t> run_command_in_installation(std::string_view identifier, std::string_view command,
                                                  const std::optional<Path>& file);
Result<std::uint32_t> open_shell_in_installation(std::string_view identifier, const std::optional<Path>& file);

}  // namespace qob
