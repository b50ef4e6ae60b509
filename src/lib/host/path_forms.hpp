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

/// `path` made absolute, with the part of it that exists resolved through its links as `canonical_path` spells it, and
/// the rest as written: where a place lies on disk, whether it exists yet or not. For comparing only.
Result<Path> as_on_disk(const Path& path);

}  // namespace qob
