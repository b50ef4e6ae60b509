#pragma once

#include "archive/byte_source.hpp"
#include "host/path.hpp"

// Writes the entries of an archive into an existing directory. An entry without a safe name is skipped. Files get their
// permission bits, but neither set-id bits nor owners.
namespace qob {

/// What becomes of a link or a special file that cannot be created.
enum class SpecialFileFailure { Fail, WarnAndSkip };

/// Files get their times too. `tar` is read to its very end, where the checksum of a compressed stream lies.
Result<void> unpack_tar(ByteSource& tar, const Path& directory, SpecialFileFailure on_failure);

/// On Windows a link becomes a file that holds its target.
Result<void> unpack_zip(FileSource& zip, const Path& directory);

}  // namespace qob
