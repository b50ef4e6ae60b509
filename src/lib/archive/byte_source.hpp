#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "host/file.hpp"

namespace qob {

inline constexpr std::size_t kBlockSize = std::size_t{256} * 1024;

/// A stream of bytes that arrives in blocks.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  /// The next block, which is valid until the next call. It is empty at the end, however often it is asked for.
  virtual Result<std::string_view> next() = 0;
};

class FileSource final : public ByteSource {
 public:
  static Result<FileSource> open(const Path& file, std::size_t block_size = kBlockSize);

  Result<std::string_view> next() override;

  /// Moves as `fseek` does, and returns the new position.
  Result<std::int64_t> seek(std::int64_t offset, int whence);

 private:
  FileSource(File file, std::size_t block_size) : file_(std::move(file)), block_(block_size) {}

  File file_;
  std::vector<char> block_;
  std::int64_t position_ = 0;
};

}  // namespace qob
