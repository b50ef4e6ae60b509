#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "host/path.hpp"

// The file that tells pip which package versions a framework release works with.
namespace qob {

/// Named after the checkout's own version, or after `version` when that cannot be read.
std::string constraints_file_name(const Path& checkout, const std::string& version);

/// Downloads `file` by its name, unless it is less than a day old. Absent, after a warning, when that fails.
std::optional<Path> download_constraints(const Path& file);

/// Takes `file` by its name from an unpacked offline archive.
Result<Path> copy_constraints(const Path& archive_directory, const Path& file);

}  // namespace qob
