#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// Puts the user's profile folder in place of a first component "~".
Path expand_tilde(const Path& path);

/// The form in which two spellings of an existing path are equal; absent when it does not exist. For comparing only.
std::optional<std::string> normalize_path(const Path& path);

/// Expands "~", starts from the working directory and resolves "." and "..", without looking at the disk.
Result<Path> make_absolute_path(const Path& path);

}  // namespace qob
