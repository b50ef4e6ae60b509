#include "archive/archive_reader.hpp"

namespace qob {

Result<void> ArchiveReader::open(ByteSource& source) {
  source_ = &source;
  if (archive_read_open(handle(), this, nullptr, read_source, nullptr) != ARCHIVE_OK) {
    return fail(last_error());
  }
  return {};
}

Result<void> ArchiveReader::open_seekable(FileSource& source) {
  seekable_source_ = &source;
  archive_read_set_seek_callback(handle(), seek_source);
  return open(source);
}

Result<archive_entry*> ArchiveReader::next_entry() {
  archive_entry* entry = nullptr;
  switch (archive_read_next_header(handle(), &entry)) {
    case ARCHIVE_EOF: return nullptr;
    case ARCHIVE_OK:
    case ARCHIVE_WARN: return entry;  // It warns of such things as a name that is not UTF-8.
    default: return fail(last_error());
  }
}

Error ArchiveReader::last_error() const {
  const char* text = archive_error_string(handle());
  return source_error_.value_or(Error{std::string(trim(text ? text : "damaged archive")), ErrorKind::InvalidData});
}

la_ssize_t ArchiveReader::read_source(archive*, void* self, const void** block) {
  auto& reader = *static_cast<ArchiveReader*>(self);
  const auto bytes = reader.source_->next();
  if (!bytes) {
    reader.source_error_ = bytes.error();
    return ARCHIVE_FATAL;
  }
  *block = bytes->data();
  return static_cast<la_ssize_t>(bytes->size());
}

la_int64_t ArchiveReader::seek_source(archive*, void* self, la_int64_t offset, int whence) {
  return static_cast<ArchiveReader*>(self)->seekable_source_->seek(offset, whence).value_or(ARCHIVE_FATAL);
}

}  // namespace qob
