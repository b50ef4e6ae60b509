/*
 * Gets an offline archive into the cache folder and keeps the window informed on the way. A file
 * of the listed size is used as it is; otherwise the archive is downloaded and its size checked
 * afterwards. Failures of either step are noted for telemetry and returned to the caller.
 */
#include "gui/commands/installation/offline/archive_download.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <utility>

#include "base/translate.hpp"
#include "gui/commands/installation/reporter.hpp"
#include "gui/install_places.hpp"
#include "host/files.hpp"
#include "net/download.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::gui {
namespace {

// Both units are binary, so 1 GB is 1024 MB.
constexpr std::uint64_t kMegabyte = 1 << 20;
constexpr std::uint64_t kGigabyte = 1 << 30;

/// Turns the download's progress into the window's, once for each percentage.
struct OfflineDownloadProgress {
  const Reporter& report;
  std::uint64_t listed_size;
  // Empty until the first report, so that 0 percent is shown too.
  std::optional<std::uint32_t> shown;

  void operator()(const DownloadProgress& message) {
    using Kind = DownloadProgress::Kind;
    if (message.kind == Kind::Progress) {
      // The server's total comes first, then the listed size. The lower bound of 1 keeps the
      // division below from dividing by zero when neither is known.
      const std::uint64_t total = message.total != 0 ? message.total : std::max<std::uint64_t>(listed_size, 1);
      // Capped at the total, so more bytes than announced still give 100. With 150 of 600 bytes it
      // is 25.
      const auto percentage = static_cast<std::uint32_t>(std::min(message.downloaded, total) * 100 / total);
      // The exchange stores the new percentage and compares the old one, so many small chunks
      // within one percent give a single report.
      if (std::exchange(shown, percentage) != percentage) {
        report.progress(Stage::Download, percentage, translate("gui.simple_offline.downloading"),
                        translate("gui.simple_offline.download_progress",
                                  {{"downloaded", size_text(message.downloaded)}, {"total", size_text(total)}}));
      }
    } else if (message.kind == Kind::Indeterminate) {
      // Without a total there is no percentage: the bar stays at 0 and only the amount grows.
      report.progress(Stage::Download, 0, translate("gui.simple_offline.downloading"), size_text(message.downloaded));
    } else if (message.kind == Kind::Complete) {
      report.progress(Stage::Download, 100, translate("gui.simple_offline.download_complete"));
    } else if (message.kind == Kind::Error) {
      report.error(message.text);
    }
  }
};

Result<void> download(const Reporter& report, const OfflineArchiveInfo& archive, const Path& directory) {
  // Handed over by std::ref, so the callback works on this object and `shown` is not lost in a
  // copy.
  OfflineDownloadProgress progress{.report = report, .listed_size = archive.size};
  const auto file = download_file({.url = archive.url,
                                   .directory = directory,
                                   .file_name = archive.filename,
                                   .max_size = stated_size(archive.size),
                                   .on_progress = std::ref(progress)});
  if (file) {
    return {};
  }
  const std::string detail = translate("gui.simple_offline.download_failed_detail", {{"error", file.error()}});
  report.failure(translate("gui.simple_offline.download_failed"), detail);
  // The note has a fixed English text, while the window and the returned error use the translated
  // one.
  note_failure_of(file.error(), kBlameNetwork, FailureStage::Download,
                  fmt::format("offline archive download failed: {}", file.error()));
  return fail(detail);
}

// A listed size of 0 means unknown and leaves nothing to compare. A file of the wrong size is not
// removed, but is_cached will not accept it next time, so it is downloaded again.
Result<void> check_size(const OfflineArchiveInfo& archive, const Path& file) {
  const auto status = file_status(file);
  if (archive.size == 0 || !status || status->size == archive.size) {
    return {};
  }
  const std::string message = fmt::format("Downloaded archive size mismatch for {}: expected {}, got {}",
                                          archive.filename, archive.size, status->size);
  note_failure(TelemetryErrorKind::ArchiveInvalid, FailureClass::Installer, FailureStage::Download, message);
  return fail(message);
}

// Stricter than check_size: with an unknown size or no readable status the file does not count as
// cached, and the archive is downloaded.
bool is_cached(const OfflineArchiveInfo& archive, const Path& file) {
  const auto status = file_status(file);
  return archive.size != 0 && status && status->type == FileType::File && status->size == archive.size;
}

}  // namespace

Result<Path> obtain_offline_archive(App& app, const OfflineArchiveInfo& archive) {
  QOB_TRY(const Path directory, get_offline_archives_cache_dir());
  // The file name is one plain path component, which keeps the file directly inside the cache
  // folder.
  Path file = directory / archive.filename;
  const Reporter report(app, archive.version);
  report.progress(Stage::Download, 0,
                  translate("gui.simple_offline.preparing_download", {{"version", archive.version}}), archive.filename);
  if (is_cached(archive, file)) {
    report.info(translate("gui.simple_offline.using_cached", {{"path", file}}));
    report.progress(Stage::Download, 100, translate("gui.simple_offline.archive_ready"), file.text());
    return file;
  }
  QOB_CHECK(download(report, archive, directory));
  QOB_CHECK(check_size(archive, file));
  return file;
}

std::string size_text(std::uint64_t bytes) {
  if (bytes >= kGigabyte) {
    return fmt::format("{:.2f} GB", static_cast<double>(bytes) / kGigabyte);
  }
  // fmt's shortest form of a small number has an exponent.
  std::array<char, 64> digits{};
  // The end passed is the last element, which is therefore never written and stays zero, ending
  // the text for data(). The digits are the shortest that give the same number: 734527488 bytes
  // become "700.5".
  std::to_chars(digits.data(), &digits.back(), static_cast<double>(bytes) / kMegabyte, std::chars_format::fixed);
  return fmt::format("{} MB", digits.data());
}

}  // namespace qob::gui
