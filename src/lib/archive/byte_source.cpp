#include "archive/byte_source.hpp"

#include <cstdio>

namespace qob {

Result<FileSource> FileSource::open(const Path& file, std::size_t block_size) {
  QOB_TRY(auto opened, File::open(file));
  return FileSource(std::move(opened), block_size);
}

Result<std::string_view> FileSource::next() {
  QOB_TRY(const auto size, file_.read(block_));
  position_ += static_cast<std::int64_t>(size);
  return std::string_view(block_.data(), size);
}

Result<std::int64_t> FileSource::seek(std::int64_t offset, int whence) {
  std::uint64_t origin = whence == SEEK_CUR ? position_ : 0;
  if (whence == SEEK_END) {
    QOB_TRY(origin, file_.size());
  }
  QOB_CHECK(file_.seek(origin + offset));
  return position_ = static_cast<std::int64_t>(origin + offset);
}

}  // namespace qob
