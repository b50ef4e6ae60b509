#pragma once

#include <archive.h>

#include <memory>
#include <optional>

#include "archive/byte_source.hpp"

namespace qob {

/// A libarchive reader that draws on one of our sources. Enable a format on `handle()`, then open it.
class ArchiveReader {
 public:
  ArchiveReader() = default;
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  [[nodiscard]] archive* handle() const { return handle_.get(); }

  Result<void> open(ByteSource& source);
  Result<void> open_seekable(FileSource& source);

  /// Null after the last entry.
  Result<archive_entry*> next_entry();

  /// Why the last call on `handle()` failed: the source's own error, else one of the kind `InvalidData`.
  [[nodiscard]] Error last_error() const;

 private:
  static la_ssize_t read_source(archive*, void* self, const void** block);
  static la_int64_t seek_source(archive*, void* self, la_int64_t offset, int whence);

  ByteSource* source_ = nullptr;
  FileSource* seekable_source_ = nullptr;
  std::optional<Error> source_error_;
  std::unique_ptr<archive, int (*)(archive*)> handle_{archive_read_new(), archive_read_free};
};

}  // namespace qob
