#pragma once

#include <memory>

#include "archive/byte_source.hpp"

namespace qob {

enum class Compression { None, Gzip, Xz, Bzip2, Zstd };

/// The decoded bytes of `file`. A stream that is cut short, or whose checksum is wrong, ends with an error.
Result<std::unique_ptr<ByteSource>> open_decoder(FileSource file, Compression compression);

}  // namespace qob
