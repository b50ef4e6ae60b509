/*
 * Tells the page, the log and the telemetry how the repair of an installation goes, while the work
 * itself is left to the caller. The two free functions serve the time before the installation is
 * found, when only its id is known; `RepairReporter` takes over once there is a name and a path.
 * In a run that succeeds the bar climbs over 0, 10, 20, 30, 35, 90 and 95 to 100, so calls in
 * another order would make it jump back. The three functions that return an error all end in
 * `report_failure`.
 */
#include "gui/commands/installation/repair/repair_reporter.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::gui {
namespace {

// The page gets `message` and `detail` with the bar in its error stage, and `reply` as a line of
// its log. The caller gets the same `reply`, which is moved only in the last statement because the
// calls before it still read it.
Error report_failure(const Reporter& report, std::string message, std::string detail, std::string reply) {
  log::error(reply);
  report.failure(std::move(message), std::move(detail));
  report.error(reply);
  return {std::move(reply)};
}

}  // namespace

void report_repair_requested(const Reporter& report, const std::string& id) {
  report.progress(Stage::Checking, 0, translate("gui.fix.checking_installation"),
                  translate("gui.fix.looking_up", {{"id", id}}));
  report.info(translate("gui.fix.starting_repair", {{"id", id}}));
}

Error report_installation_not_found(const Reporter& report, const std::string& id) {
  note_failure(TelemetryErrorKind::Configuration, FailureClass::Installer, FailureStage::Checking,
               "installation to fix was not found in the config");
  // One text serves as the detail under the bar and as the reply, so the id is named in both.
  const std::string detail = translate("gui.fix.not_found_detail", {{"id", id}});
  return report_failure(report, translate("gui.fix.not_found"), detail, detail);
}

void RepairReporter::preparing() const {
  report_.progress(Stage::Checking, 10, translate("gui.fix.found_installation", {{"name", name_}}),
                   translate("gui.installation.path_detail", {{"path", path_}}));
  report_.info(translate("gui.fix.found_at", {{"name", name_}, {"path", path_}}));
  report_.progress(Stage::Checking, 20, translate("gui.fix.preparing_config"), translate("gui.fix.setting_up"));
}

void RepairReporter::reinstalling() const {
  report_.progress(Stage::Prerequisites, 30, translate("gui.fix.config_prepared"),
                   translate("gui.fix.ready_to_repair"));
  report_.success(translate("gui.fix.config_prepared_log"));
  report_.progress(Stage::Download, 35, translate("gui.fix.starting_repair_version", {{"version", name_}}),
                   translate("gui.fix.beginning_reinstall"));
  report_.info(translate("gui.fix.starting_repair_log", {{"version", name_}}));
}

void RepairReporter::using_checkout(const Path& checkout) const {
  log::info("Using existing ORVIK directory: {}", checkout);
  report_.info(translate("gui.installation.using_existing", {{"path", checkout}}));
}

Error RepairReporter::reinstall_failed(const Error& error) const {
  // Only fills a gap: a note made nearer to the cause says more than Unknown and is kept.
  note_failure_if_unset(TelemetryErrorKind::Unknown, FailureClass::Unknown, FailureStage::Tools,
                        fmt::format("repair failed: {}", error));
  return report_failure(report_, translate("gui.fix.repair_failed", {{"version", name_}}), error.message,
                        translate("gui.fix.repair_failed_detail", {{"error", error}}));
}

void RepairReporter::saving() const {
  // This success speaks of the reinstall alone. The entry is not saved yet, and `save_failed` may
  // still follow.
  report_.success(translate("gui.fix.repair_success", {{"version", name_}}));
  report_.progress(Stage::Configure, 90, translate("gui.fix.updating_config"), translate("gui.fix.saving_info"));
}

Error RepairReporter::save_failed(const Error& error) const {
  // `kBlameFiles` is the fallback here; a cause that is recognised as trouble of the environment
  // is noted as that instead.
  note_failure_of(error, kBlameFiles, FailureStage::Configure,
                  fmt::format("could not save qob_orvik.json after repair: {}", error));
  return report_failure(report_, translate("gui.fix.config_save_warning"), error.message,
                        translate("gui.installation.ide_config_save_failed_detail", {{"error", error}}));
}

void RepairReporter::completed(const Path& directory) const {
  // Sends both 95 and 100, so it must be called only after the installations file has been
  // written.
  report_.progress(Stage::Configure, 95, translate("gui.fix.config_saved_success"),
                   translate("gui.installation.config_saved_to", {{"path", directory}}));
  report_.success(translate("gui.fix.ide_json_updated", {{"path", directory}}));
  log::info("IDE JSON saved to {}", directory);
  report_.progress(Stage::Complete, 100, translate("gui.fix.repair_completed", {{"version", name_}}),
                   translate("gui.fix.repaired_at", {{"path", path_}}));
  report_.success(translate("gui.fix.completed_log", {{"version", name_}}));
}

}  // namespace qob::gui
