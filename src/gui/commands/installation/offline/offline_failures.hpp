/*
 * Holds the failures that the steps can report and the method that turns one into a function for
 * `map_error`. A step picks its constant, and on an error `told_by` reports it under that
 * constant's keys, stage and note and hands back the error with the detail text. The order of the
 * fields matters, since the constants are filled by position.
 */
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "gui/commands/installation/reporter.hpp"

// The steps of an offline installation that can fail with an error of their own, and how each is reported.
namespace qob::gui {

struct OfflineFailure {
  // The views own no text. The constants point at literals, which last for the whole run; a text
  // built while running would have to outlive the object.
  std::string_view message_key;
  /// Takes the error. Its text is also the reply.
  std::string_view detail_key;
  FailureStage stage;
  // Put in front of the error, untranslated, for the log and telemetry.
  std::string_view note;
  /// Absent for a step that notes its own failure when it knows the cause.
  std::optional<Blame> blame = kBlameFiles;

  /// For `map_error`: reports the error, and gives the reply.
  [[nodiscard]] std::function<Error(const Error&)> told_by(const Reporter& report) const;
};

inline constexpr OfflineFailure kWorkspaceFailure = {"gui.offline.workspace_failed", "gui.offline.temp_dir_failed",
                                                     FailureStage::Extract,
                                                     "could not create the extraction workspace"};
// Blames the archive, where the steps that leave the field out fall back to `kBlameFiles`.
inline constexpr OfflineFailure kExtractionFailure = {
    "gui.offline.extraction_failed", "gui.offline.extraction_failed_detail", FailureStage::Extract,
    "could not extract the offline archive", Blame{TelemetryErrorKind::ArchiveInvalid, FailureClass::Installer}};
inline constexpr OfflineFailure kPrerequisitesFailure = {
    "gui.offline.prerequisites_failed", "gui.offline.prerequisites_failed_detail", FailureStage::Prerequisites,
    "offline prerequisite install failed"};
inline constexpr OfflineFailure kFrameworkCopyFailure = {"gui.offline.orvik_install_failed",
                                                         "gui.offline.orvik_copy_failed", FailureStage::Extract,
                                                         "could not copy QEV-ORVIK out of the archive"};
// Shared by the claim on the install places, the check that versions lie apart and the lookup of a
// version's paths.
inline constexpr OfflineFailure kVersionPathsFailure = {
    "gui.offline.path_config_failed", "gui.offline.path_config_failed_detail", FailureStage::Configure,
    "could not resolve the install paths", Blame{TelemetryErrorKind::Configuration, FailureClass::Installer}};
inline constexpr OfflineFailure kToolCopyFailure = {"gui.offline.tools_install_failed", "gui.offline.tools_copy_failed",
                                                    FailureStage::Tools, "could not copy the bundled tools"};
// The explicit `std::nullopt` turns the default blame off, so a cause that the tool set-up has
// noted is kept, and an unknown one is noted only when there is none. Activating a version uses
// this too.
inline constexpr OfflineFailure kToolSetupFailure = {"gui.offline.tools_config_failed",
                                                     "gui.offline.tools_setup_failed", FailureStage::Tools,
                                                     "could not set up the tools", std::nullopt};
inline constexpr OfflineFailure kInstallationsDirectoryFailure = {"gui.offline.ide_config_failed",
                                                                  "gui.offline.ide_dir_failed", FailureStage::Configure,
                                                                  "could not create the qob_orvik.json directory"};
inline constexpr OfflineFailure kInstallationsFileFailure = {"gui.offline.ide_config_save_failed",
                                                             "gui.offline.ide_config_save_failed_detail",
                                                             FailureStage::Configure, "could not save qob_orvik.json"};

}  // namespace qob::gui
