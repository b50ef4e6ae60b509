#pragma once

#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// Whether the SHA-256 of `file`, in lower-case digits, is exactly `expected`. A missing file does not match; one that
/// cannot be read is an error.
Result<bool> verify_file_checksum(std::string_view expected, const Path& file);

}  // namespace qob
