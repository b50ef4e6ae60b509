/*
 * Feeds a tar or a zip through libarchive and writes its entries below a destination directory.
 * The two entry points prepare the reader and choose the `FormatRules`; from there on `Unpacker`
 * runs the same loop for both formats. It first turns an entry's name into components, then writes
 * a file, a directory or a link by the entry's type. The first error ends the run, save for links
 * and special files where the rules allow a warning.
 */
#include "archive/unpack.hpp"

#include <archive_entry.h>

#include <cstdio>

#include "archive/archive_reader.hpp"
#include "archive/destination.hpp"
#include "archive/entry_names.hpp"
#include "archive/read_ahead.hpp"
#include "base/log.hpp"
#include "host/library_text.hpp"

namespace qob {
namespace {

struct FormatRules {
  Result<Strings> (*entry_names)(std::string_view, Host) = nullptr;
  bool keeps_times = false;
  bool links_become_files = false;
  SpecialFileFailure on_special_file_failure = SpecialFileFailure::Fail;
};

class Unpacker {
 public:
  Unpacker(ArchiveReader& reader, Destination destination, FormatRules rules)
      : reader_(reader), destination_(std::move(destination)), rules_(rules) {}

  Result<void> unpack_all() {
    // Held for the whole loop, because libarchive converts names by the locale in force.
    const Utf8Locale locale;
    for (;;) {
      QOB_TRY(auto* entry, reader_.next_entry());
      if (!entry) {
        return {};
      }
      QOB_CHECK(unpack_entry(entry));
    }
  }

 private:
  Result<void> unpack_entry(archive_entry* entry) {
    const auto name = lossless_text(archive_entry_pathname(entry), archive_entry_pathname_w(entry));
    if (name.empty()) {
      return fail(Error{"the name of an entry cannot be read", ErrorKind::InvalidData});
    }
    // A tool without one of its files is no tool, and the name may well be an attack.
    QOB_TRY(const auto names, rules_.entry_names(name, current_host()));
    // Such a name means the destination itself, for example "a/.." in a zip, and that directory is
    // open already.
    if (names.empty()) {
      return {};
    }
    auto written = write_entry(entry, names);
    if (written) {
      return {};
    }
    const auto error = context("failed to unpack '{}'", to_valid_utf8(name))(written.error());
    if (!may_be_skipped(entry, error)) {
      return fail(error);
    }
    log::warn("tar unpack had issues{} (likely special files): {}. Continuing anyway.",
              on_windows() ? " on Windows" : "", error);
    return {};
  }

  [[nodiscard]] bool may_be_skipped(archive_entry* entry, const Error& error) const {
    const auto type = archive_entry_filetype(entry);
    // A hard link can carry the type of a regular file, so its target is asked for as well.
    const bool is_special = !hard_link_target(entry).empty() || (type != AE_IFREG && type != AE_IFDIR);
    // A refused name ends the run even where skipping is allowed, and so does a full disk, which
    // would fail the entries after it too.
    return rules_.on_special_file_failure == SpecialFileFailure::WarnAndSkip && is_special &&
           error.kind != ErrorKind::InvalidInput && error.kind != ErrorKind::StorageFull;
  }

  static std::string hard_link_target(archive_entry* entry) {
    return lossless_text(archive_entry_hardlink(entry), archive_entry_hardlink_w(entry));
  }

  Result<void> write_entry(archive_entry* entry, const Strings& names) {
    if (const auto target = hard_link_target(entry); !target.empty()) {
      return destination_.add_hard_link(names, target);
    }
    switch (archive_entry_filetype(entry)) {
      case AE_IFREG: return write_file_entry(entry, names);
      case AE_IFDIR: return destination_.add_directory(names);
      case AE_IFLNK: return write_link_entry(entry, names);
      default: return fail("devices, pipes and sockets are not created");
    }
  }

  Result<void> write_link_entry(archive_entry* entry, const Strings& names) {
    const auto target = lossless_text(archive_entry_symlink(entry), archive_entry_symlink_w(entry));
    if (!rules_.links_become_files) {
      return destination_.add_link(names, target);
    }
    QOB_TRY(auto file, destination_.add_file(names, 0666));
    QOB_CHECK(file.write(target));
    return file.close();
  }

  // A stored mode of 0 becomes 0400, and 04755 becomes 0755, since the mask drops the set-id bits.
  Result<void> write_file_entry(archive_entry* entry, const Strings& names) {
    // Some packers store no mode at all, and a file that its owner cannot read is of no use.
    QOB_TRY(auto file, destination_.add_file(names, (archive_entry_perm(entry) & 0777) | 0400));
    QOB_CHECK(copy_content(file, archive_entry_size(entry)));
    // Set after the content, since writing would move the time to now.
    if (rules_.keeps_times) {
      QOB_CHECK(file.set_modified(archive_entry_mtime(entry)));
    }
    return file.close();
  }

  // `end` is where the data written so far stops. With blocks of 4096 bytes at 0 and at 1048576,
  // the second finds `end` at 4096 and seeks ahead, which leaves a hole.
  Result<void> copy_content(File& file, std::int64_t size) {
    for (std::int64_t end = 0;;) {
      const void* block = nullptr;
      std::size_t length = 0;
      la_int64_t offset = 0;
      const int code = archive_read_data_block(reader_.handle(), &block, &length, &offset);
      // Comes before the test for `ARCHIVE_OK`, which the end of the data would fail too. An entry
      // without a stored size reports 0 and gets no hole at its end.
      if (code == ARCHIVE_EOF) {
        return end < size ? end_with_hole(file, size) : Result<void>();
      }
      if (code != ARCHIVE_OK) {  // A wrong checksum is only a warning to libarchive.
        return fail(reader_.last_error());
      }
      if (length > 0) {
        QOB_CHECK(offset == end ? Result<void>() : file.seek(offset));  // Over a hole of a sparse file.
        QOB_CHECK(file.write({static_cast<const char*>(block), length}));
        end = offset + static_cast<std::int64_t>(length);
      }
    }
  }

  static Result<void> end_with_hole(File& file, std::int64_t size) {
    // A seek alone does not lengthen a file, so a zero byte goes to the last position: for a size
    // of 10, to offset 9. `size` must be above 0, which `end < size` ensures.
    QOB_CHECK(file.seek(size - 1));
    return file.write({"\0", 1});
  }

  ArchiveReader& reader_;
  Destination destination_;
  FormatRules rules_;
};

Result<void> unpack(ArchiveReader& reader, const Path& directory, const FormatRules& rules) {
  QOB_TRY(auto destination, Destination::open(directory));
  return Unpacker(reader, std::move(destination), rules).unpack_all();
}

Result<void> read_to_end(ByteSource& source) {
  auto block = source.next();
  while (block && !block->empty()) {
    block = source.next();
  }
  // Returns the error when that, and not the end, stopped the loop.
  QOB_CHECK(block);
  return {};
}

/// Such a zip is its end record alone, which libarchive takes for no archive at all.
Result<bool> has_no_entries(FileSource& zip) {
  constexpr std::size_t kEndRecordSize = 22;
  QOB_TRY(const auto start, zip.next());
  const bool is_end_record = start.size() == kEndRecordSize && start.starts_with("PK\5\6");
  // Back to the start, since libarchive has to see the bytes just read.
  QOB_CHECK(zip.seek(0, SEEK_SET));
  return is_end_record;
}

}  // namespace

Result<void> unpack_tar(ByteSource& tar, const Path& directory, SpecialFileFailure on_failure) {
  // Declared before the reader, so that it outlives it. Its thread draws on `tar` from here on, so
  // nothing else here may read `tar`.
  ReadAhead source(tar);
  ArchiveReader reader;
  archive_read_support_format_tar(reader.handle());
  if (on_windows()) {
    // There the names would be read in the console's code page.
    archive_read_set_format_option(reader.handle(), "tar", "hdrcharset", "UTF-8");
  }
  QOB_CHECK(reader.open(source));
  QOB_CHECK(unpack(reader, directory,
                   {.entry_names = tar_entry_names, .keeps_times = true, .on_special_file_failure = on_failure}));
  // libarchive can stop at the tar's end marker, so the rest is drawn here. It goes through
  // `source` and not `tar`, because some blocks may already wait in the queue.
  return read_to_end(source);
}

Result<void> unpack_zip(FileSource& zip, const Path& directory) {
  QOB_TRY(const bool is_empty, has_no_entries(zip));
  if (is_empty) {
    return {};
  }
  ArchiveReader reader;
  archive_read_support_format_zip_seekable(reader.handle());
  QOB_CHECK(reader.open_seekable(zip));
  return unpack(reader, directory, {.entry_names = zip_entry_names, .links_become_files = on_windows()});
}

}  // namespace qob
