#pragma once

#include <cstdint>
#include <optional>

#include "base/log.hpp"
#include "base/result.hpp"
#include "host/path.hpp"

namespace qob::cli {

/// What the number of `-v` asks for.
log::Level level_of_verbosity(std::uint8_t verbose);

/// Sends the records of that level to standard error, and all of them to `log_file` or the default one.
Result<void> setup_cli_logging(std::uint8_t verbose, const std::optional<Path>& log_file);

}  // namespace qob::cli
