/*
 * Holds the parts of File that need no system call of their own: moving, closing at the end of
 * life, and reading to the end through read(). One File owns a handle at a time, and kClosed marks
 * one that owns none.
 */
#include "host/file.hpp"

#include <array>
#include <utility>

namespace qob {

Error not_a_regular_file(std::string_view kind) {
  return {fmt::format("Not a regular file but {}", kind), ErrorKind::InvalidInput};
}

File::File(File&& other) noexcept : native_(std::exchange(other.native_, kClosed)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  // The old handle ends up in the temporary, which closes it on return. Moving a file onto itself
  // gives it its own handle back.
  File taken(std::move(other));
  std::swap(native_, taken.native_);
  std::swap(path_, taken.path_);
  return *this;
}

File::~File() {
  (void)close();
}

Result<void> File::read_pieces(const std::function<Result<void>(std::string_view)>& on_piece) {
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    QOB_TRY(const std::size_t count, read(buffer));
    if (count == 0) {
      return {};
    }
    // The piece points into the buffer that the next read overwrites, so a callback must copy what
    // it wants to keep.
    QOB_CHECK(on_piece({buffer.data(), count}));
  }
}

Result<std::string> File::read_to_end() {
  std::string bytes;
  QOB_CHECK(read_pieces([&](std::string_view piece) {
    bytes += piece;
    return Result<void>();
  }));
  return bytes;
}

}  // namespace qob
