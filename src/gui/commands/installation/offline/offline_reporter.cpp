/*
 * Puts the steps of an offline installation into translated messages and a percentage for the
 * progress bar. The installation calls the methods in the order of its steps, and they keep no
 * record of it. The percentage follows from the archive's position and, for a version, from its
 * place in the range that the archive sets aside for versions.
 */
#include "gui/commands/installation/offline/offline_reporter.hpp"

#include <algorithm>

#include "base/translate.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::gui {

Error report_no_archives(const Reporter& report) {
  const std::string message = translate("gui.offline.no_archives");
  report.failure(message, translate("gui.offline.select_archive"));
  // Counts as the user's failure: no archive has been touched yet.
  note_failure(TelemetryErrorKind::Configuration, FailureClass::User, FailureStage::Checking,
               "no offline archive was selected");
  return {message};
}

void report_offline_start(const Reporter& report, std::size_t archive_count) {
  report.progress(Stage::Checking, 0, translate("gui.offline.starting"),
                  translate("gui.offline.processing_archives", {{"count", archive_count}}));
  report.info(translate("gui.offline.starting_log", {{"count", archive_count}}));
}

void report_offline_completion(const Reporter& report, std::size_t archive_count) {
  report.progress(Stage::Complete, 100, translate("gui.offline.completed"),
                  translate("gui.offline.processed_archives", {{"count", archive_count}}));
  report.success(translate("gui.offline.all_completed"));
}

void OfflineVersionReporter::starting() const {
  // The first version starts at `base_`. With a range from 40 to 85, the second of two starts at
  // 40 + 45 * 1 / 2 = 62.
  progress(Stage::Tools, percentage_at(position_.index, position_.count),
           translate("gui.offline.processing_version", {{"version", name_}}),
           translate("gui.offline.setting_up_version", {{"current", position_.index + 1}, {"total", position_.count}}));
}

void OfflineVersionReporter::copying_tools(const Path& checkout) const {
  info(translate("gui.offline.version_paths_configured", {{"version", name_}, {"path", checkout}}));
  progress(Stage::Tools, percentage_at(position_.index + 1, 3 * position_.count),
           translate("gui.offline.installing_tools"), translate("gui.offline.copying_tools"));
}

void OfflineVersionReporter::setting_up_tools() const {
  // Tells of the step before, so this method may be called only once the copying has succeeded.
  // The other methods that open with `success` work the same way.
  success(translate("gui.offline.tools_copy_success"));
  progress(Stage::Tools, percentage_at(2 * (position_.index + 1), 3 * position_.count),
           translate("gui.offline.configuring_tools"), translate("gui.offline.setting_up_environment"));
}

void OfflineVersionReporter::finalizing() const {
  success(translate("gui.offline.tools_configured"));
  // The value is unsigned, so `std::max` keeps the subtraction from wrapping. The first of 20
  // archives ends at 85 / 20 = 4, which gives 0 here; a single archive ends at 85 and gives 80.
  progress(Stage::Configure, std::max(end_, 5U) - 5, translate("gui.offline.finalizing"),
           translate("gui.offline.completing_setup"));
}

void OfflineVersionReporter::configured() const {
  success(translate("gui.offline.version_configured", {{"version", name_}}));
}

void OfflineVersionReporter::saving() const {
  progress(Stage::Configure, percentage_at(position_.index + 1, position_.count),
           translate("gui.offline.saving_ide_config"), translate("gui.offline.updating_settings"));
}

std::uint32_t OfflineVersionReporter::percentage_at(std::size_t part, std::size_t whole) const {
  // Multiplies before it divides, as `part / whole` alone would be 0 for a part below the whole.
  // `whole` must not be 0, which holds because a version is reported only from a list that
  // contains it.
  return static_cast<std::uint32_t>(base_ + (end_ - base_) * part / whole);
}

void OfflineArchiveReporter::validating() const {
  progress(Stage::Checking, static_cast<std::uint32_t>(10 * position_.index / position_.count),
           about_archive("gui.offline.validating_archive"), about_archive("gui.offline.archive_number"));
}

Error OfflineArchiveReporter::archive_missing() const {
  // The same text serves as the detail and as the reply, unlike in `report_no_archives`, which
  // replies with its main message.
  const std::string detail = about_archive("gui.offline.archive_not_exist");
  failure(translate("gui.offline.archive_not_found"), detail);
  note_failure(TelemetryErrorKind::ArchiveInvalid, FailureClass::User, FailureStage::Checking,
               "the selected offline archive does not exist");
  return {detail};
}

void OfflineArchiveReporter::creating_workspace() const {
  info(about_archive("gui.offline.validated"));
  progress(Stage::Extract, percentage_at(10), translate("gui.offline.creating_workspace"),
           translate("gui.offline.preparing_extraction"));
}

void OfflineArchiveReporter::configuring(const Path& workspace) const {
  info(translate("gui.offline.temp_dir_created", {{"path", workspace}}));
  progress(Stage::Extract, percentage_at(15), translate("gui.offline.configuring_settings"),
           translate("gui.offline.preparing_config"));
}

void OfflineArchiveReporter::using_custom_path(const Path& path) const {
  info(translate("gui.offline.custom_path", {{"path", path}}));
}

void OfflineArchiveReporter::extracting() const {
  progress(Stage::Extract, percentage_at(20), about_archive("gui.offline.extracting_archive"),
           translate("gui.offline.processing_contents"));
}

void OfflineArchiveReporter::extracted() const {
  success(translate("gui.offline.extraction_success"));
}

void OfflineArchiveReporter::installing_prerequisites() const {
  progress(Stage::Prerequisites, percentage_at(25), translate("gui.offline.installing_prerequisites"),
           translate("gui.offline.installing_windows_components"));
}

void OfflineArchiveReporter::copying_framework() const {
  success(translate("gui.offline.prerequisites_success"));
  progress(Stage::Download, percentage_at(35), translate("gui.offline.installing_orvik"),
           translate("gui.offline.copying_files"));
}

void OfflineArchiveReporter::framework_copied() const {
  success(translate("gui.offline.orvik_copy_success"));
}

OfflineVersionReporter OfflineArchiveReporter::for_version(const std::string& version, Position position) const {
  // All versions share 40 to 85 of the archive's part. For the second of two archives that is (90
  // + 40) / 2 = 65 to (90 + 85) / 2 = 87.
  return {*this, version, position, percentage_at(40), percentage_at(85)};
}

void OfflineArchiveReporter::installations_directory_created() const {
  info(translate("gui.offline.ide_dir_created"));
}

void OfflineArchiveReporter::processed() const {
  success(translate("gui.offline.ide_config_saved"));
  success(about_archive("gui.offline.archive_processed"));
}

std::uint32_t OfflineArchiveReporter::percentage_at(std::uint32_t alone) const {
  // Each archive gets 90 / count points of the bar, and 100 is left to
  // `report_offline_completion`. A step at 20 stands at 20 for a single archive and at (90 + 20) /
  // 2 = 55 for the second of two.
  return static_cast<std::uint32_t>((90 * position_.index + alone) / position_.count);
}

std::string OfflineArchiveReporter::about_archive(std::string_view key) const {
  // When the path gives no name, its whole text stands in.
  return translate(key, {{"name", archive_.name().empty() ? archive_.text() : archive_.name()},
                         {"path", archive_},
                         {"current", position_.index + 1},
                         {"total", position_.count}});
}

}  // namespace qob::gui
