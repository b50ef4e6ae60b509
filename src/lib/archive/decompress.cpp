#include "archive/decompress.hpp"

#include "archive/decoders.hpp"
#include "archive/unpack.hpp"
#include "archive/zip.hpp"
#include "base/log.hpp"
#include "host/files.hpp"

namespace qob {
namespace {

bool is_zip(const Path& archive) {
  return archive.extension() == "zip" || archive.extension() == "ZIP";
}

/// Absent when the name is not that of a tar archive.
std::optional<Compression> tar_compression(const Path& archive) {
  constexpr std::pair<std::string_view, Compression> kEndings[] = {
      {".tar", Compression::None}, {".TAR", Compression::None},  {".tar.gz", Compression::Gzip},
      {".tgz", Compression::Gzip}, {".tar.xz", Compression::Xz}, {".tar.bz2", Compression::Bzip2}};
  for (const auto& [ending, compression] : kEndings) {
    if (archive.text().ends_with(ending) && !archive.extension().empty()) {
      return compression;
    }
  }
  return std::nullopt;
}

Result<void> extract_tar(const Path& archive, const Path& destination, Compression compression) {
  QOB_TRY(auto file, FileSource::open(archive));
  QOB_TRY(const auto tar, open_decoder(std::move(file), compression));
  // Git for Windows comes in this form, with links that most users of Windows have no right to create.
  const auto on_failure =
      compression == Compression::Bzip2 ? SpecialFileFailure::WarnAndSkip : SpecialFileFailure::Fail;
  return unpack_tar(*tar, destination, on_failure);
}

}  // namespace

Result<void> decompress_archive(const Path& archive, const Path& destination) {
  QOB_CHECK(ensure_path(destination).map_error(context("IO error")));
  const auto compression = tar_compression(archive);
  if (!compression && !is_zip(archive)) {
    log::error("Unsupported archive format.");
    return fail(Error{"Unsupported archive format", ErrorKind::InvalidInput});
  }
  if (is_zip(archive) || compression == Compression::Bzip2) {
    log::info("Decompressing {} to {}", archive, destination);
  }
  const auto extracted =
      compression ? extract_tar(archive, destination, *compression) : extract_zip(archive, destination);
  if (!extracted) {
    log::error("I/O error: {}", extracted.error());
    return extracted.map_error(context("IO error"));
  }
  log::info("Decompression completed successfully.");
  return {};
}

Result<void> extract_zst_tar_archive(const Path& archive, const Path& destination, std::size_t buffer_size) {
  const auto shown_destination = debug_text(destination.text());
  log::info("Extracting archive: {} to: {} with buffer size: {}", debug_text(archive.text()), shown_destination,
            buffer_size);
  QOB_CHECK(create_directories(destination));
  QOB_TRY(auto file, FileSource::open(archive, buffer_size));
  log::info("Setting up zstd decoder with custom buffer size...");
  QOB_TRY(const auto tar, open_decoder(std::move(file), Compression::Zstd));
  log::info("Extracting tar archive...");
  QOB_CHECK(unpack_tar(*tar, destination, SpecialFileFailure::Fail));
  log::info("Archive extracted successfully to: {}", shown_destination);
  return {};
}

}  // namespace qob
