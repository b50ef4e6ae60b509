#pragma once

#include <cstddef>

#include "base/result.hpp"
#include "host/path.hpp"

// Both functions create the destination, overwrite the files in it and write nothing outside it, whatever the archive
// holds. What was unpacked before a failure stays. Different destinations may be filled on different threads at once.
namespace qob {

/// Unpacks a .zip, .tar, .tar.gz, .tgz, .tar.xz or .tar.bz2, chosen by its name. The error is "IO error: ..." or
/// "Unsupported archive format".
Result<void> decompress_archive(const Path& archive, const Path& destination);

/// Unpacks a zstd-compressed tar, whatever its name. The error is the bare cause.
Result<void> extract_zst_tar_archive(const Path& archive, const Path& destination, std::size_t buffer_size);

}  // namespace qob
