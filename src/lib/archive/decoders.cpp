#include "archive/decoders.hpp"

#define ZLIB_CONST
#include <zlib.h>

#include "archive/archive_reader.hpp"

namespace qob {
namespace {

tl::unexpected<Error> damaged(std::string message) {
  return fail(Error{std::move(message), ErrorKind::InvalidData});
}

/// On zlib itself, because libarchive's gzip filter does not look at the checksum.
class GzipDecoder final : public ByteSource {
 public:
  explicit GzipDecoder(FileSource file) : file_(std::move(file)) { inflateInit2(&stream_, MAX_WBITS + kGzipFraming); }
  GzipDecoder(const GzipDecoder&) = delete;
  GzipDecoder& operator=(const GzipDecoder&) = delete;
  ~GzipDecoder() override { inflateEnd(&stream_); }

  Result<std::string_view> next() override {
    stream_.next_out = reinterpret_cast<Bytef*>(block_.data());
    stream_.avail_out = kBlockSize;
    while (stream_.avail_out > 0) {
      QOB_CHECK(refill_input());
      if (between_members_ && !another_member_follows()) {
        break;
      }
      QOB_CHECK(inflate_some());
    }
    return std::string_view(block_.data(), kBlockSize - stream_.avail_out);
  }

 private:
  static constexpr int kGzipFraming = 16;
  static constexpr Bytef kFirstMagicByte = 0x1F;

  Result<void> refill_input() {
    if (stream_.avail_in == 0) {
      QOB_TRY(const auto input, file_.next());
      stream_.next_in = reinterpret_cast<const Bytef*>(input.data());
      stream_.avail_in = static_cast<uInt>(input.size());
    }
    return {};
  }

  /// A file may hold several members, and padding after the last.
  [[nodiscard]] bool another_member_follows() const {
    return stream_.avail_in > 0 && *stream_.next_in == kFirstMagicByte;
  }

  Result<void> inflate_some() {
    const int code = inflate(&stream_, Z_NO_FLUSH);
    between_members_ = code == Z_STREAM_END;
    if (between_members_) {
      inflateReset(&stream_);
    } else if (code != Z_OK) {
      return damaged(fmt::format("damaged gzip stream: {}", stream_.msg ? stream_.msg : "unexpected end of file"));
    }
    return {};
  }

  FileSource file_;
  z_stream stream_{};
  bool between_members_ = false;
  std::vector<char> block_ = std::vector<char>(kBlockSize);
};

/// One of libarchive's filters, with no format behind it.
class FilterDecoder final : public ByteSource {
 public:
  explicit FilterDecoder(FileSource file) : file_(std::move(file)) {}

  Result<void> open(int filter, std::string_view name) {
    archive_read_support_filter_by_code(reader_.handle(), filter);
    archive_read_support_format_raw(reader_.handle());
    QOB_CHECK(reader_.open(file_));
    // What the filter does not recognise would be passed on as it is.
    if (archive_filter_code(reader_.handle(), 0) != filter) {
      return damaged(fmt::format("the file is not in the {} format", name));
    }
    QOB_CHECK(reader_.next_entry());
    return {};
  }

  Result<std::string_view> next() override {
    const auto size = archive_read_data(reader_.handle(), block_.data(), block_.size());
    if (size < 0) {
      return fail(reader_.last_error());
    }
    return std::string_view(block_.data(), static_cast<std::size_t>(size));
  }

 private:
  FileSource file_;
  ArchiveReader reader_;
  std::vector<char> block_ = std::vector<char>(kBlockSize);
};

Result<std::unique_ptr<ByteSource>> open_filter(FileSource file, int filter, std::string_view name) {
  auto decoder = std::make_unique<FilterDecoder>(std::move(file));
  QOB_CHECK(decoder->open(filter, name));
  return decoder;
}

}  // namespace

Result<std::unique_ptr<ByteSource>> open_decoder(FileSource file, Compression compression) {
  switch (compression) {
    case Compression::Gzip: return std::make_unique<GzipDecoder>(std::move(file));
    case Compression::Xz: return open_filter(std::move(file), ARCHIVE_FILTER_XZ, "xz");
    case Compression::Bzip2: return open_filter(std::move(file), ARCHIVE_FILTER_BZIP2, "bzip2");
    case Compression::Zstd: return open_filter(std::move(file), ARCHIVE_FILTER_ZSTD, "zstd");
    case Compression::None: break;
  }
  return std::make_unique<FileSource>(std::move(file));
}

}  // namespace qob
