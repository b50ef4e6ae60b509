#include "gui/commands/installation/reporter.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "gui/install_places.hpp"
#include "install/versions_apart.hpp"
#include "registry/installation_claim.hpp"
#include "registry/installations_file.hpp"
#include "registry/orvik_config.hpp"
#include "telemetry/classification.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::gui {
namespace {

/// What this thread last showed of its work, where a wait that it meets is shown.
thread_local InstallationProgressPayload last_progress;

}  // namespace

void Reporter::progress(Stage stage, std::uint32_t percentage, std::string message,
                        std::optional<std::string> detail) const {
  last_progress = {stage, percentage, std::move(message), std::move(detail), version_};
  emit_installation_progress(app_, last_progress);
}

void Reporter::waiting(std::string message) const {
  InstallationProgressPayload shown = last_progress;
  shown.message = std::move(message);
  shown.detail = "";
  emit_installation_progress(app_, shown);
}

void Reporter::resumed() const {
  emit_installation_progress(app_, last_progress);
}

void Reporter::failure(std::string message, std::string detail) const {
  progress(Stage::Error, 0, std::move(message), std::move(detail));
}

void Reporter::info(std::string_view line) const {
  emit_log_message(app_, MessageLevel::Info, line);
}

void Reporter::success(std::string_view line) const {
  emit_log_message(app_, MessageLevel::Success, line);
}

void Reporter::error(std::string_view line) const {
  emit_log_message(app_, MessageLevel::Error, line);
}

void note_failure_of(const Error& cause, Blame usual, FailureStage stage, std::string_view message) {
  const auto kind = cause.os_code != 0 ? classify_io_error(cause) : environment_error_kind(cause.message);
  const Blame blame = kind ? Blame{*kind, FailureClass::Environment} : usual;
  note_failure(blame.kind, blame.failure_class, stage, message);
}

Error refuse_installation_path(const Reporter& report, const Path& path) {
  log::error("Installation path not available: {}", path);
  const std::string message = translate("gui.installation.path_not_available");
  report.failure(message, translate("gui.installation.path_detail", {{"path", path}}));
  note_failure(TelemetryErrorKind::Configuration, FailureClass::User, FailureStage::Checking,
               "installation path is not empty");
  return {message};
}

namespace {

struct UnfinishedEntry {
  std::string version;
  Path checkout;
  /// Whether a run that lives is installing or repairing it, rather than one that was stopped having left it.
  bool at_work = false;
};

/// What the installations file says that a run is installing or repairing where a version would go, as a run that was
/// stopped leaves it too: the place is taken, but not by an installation that is whole.
std::optional<UnfinishedEntry> unfinished_entry_in_the_way(const Settings& settings) {
  const auto config = OrvikConfig::from_file(installations_file_of(settings));
  if (!config) {
    return std::nullopt;
  }
  for (const auto& version : settings.orvik_versions.value_or(Strings())) {
    const auto paths = settings.get_version_paths(version);
    const auto there = [&](const OrvikInstallation& entry) {
      const bool unfinished =
          entry.status == InstallationStatus::InProgress || entry.status == InstallationStatus::BeingRepaired;
      // The checkout may not be in its place yet.
      return unfinished && (entry.path == paths->orvik_path.text() || entry.lies_at(paths->orvik_path.text()));
    };
    if (paths && std::ranges::any_of(config->orvik_installed, there)) {
      const bool at_work = another_run_holds(paths->orvik_path, installations_file_of(settings));
      return UnfinishedEntry{.version = version, .checkout = paths->orvik_path, .at_work = at_work};
    }
  }
  return std::nullopt;
}

Error refuse_unfinished_place(const Reporter& report, const UnfinishedEntry& entry) {
  log::error("Installation path not available: {} is unfinished at {}", entry.version, entry.checkout);
  const std::string message =
      translate(entry.at_work ? "gui.installation.version_at_work" : "gui.installation.version_unfinished",
                {{"version", entry.version}, {"path", entry.checkout}});
  report.failure(message, translate("gui.installation.path_detail", {{"path", entry.checkout}}));
  note_failure(TelemetryErrorKind::Configuration, FailureClass::User, FailureStage::Checking,
               "installation path holds an unfinished installation");
  return {message};
}

}  // namespace

Result<void> check_installation_path(const Reporter& report, const Settings& settings) {
  // First, since it names the installation that the place meets; a place found taken names none.
  if (auto apart = check_versions_lie_apart(settings); !apart) {
    log::error("{}", apart.error());
    report.failure(translate("gui.installation.path_not_available"), apart.error().message);
    note_failure(TelemetryErrorKind::Configuration, FailureClass::User, FailureStage::Checking,
                 "installation meets another");
    return apart;
  }
  if (!settings.path || !is_path_empty_or_nonexistent(*settings.path, settings.orvik_versions.value_or(Strings()))) {
    const auto unfinished = settings.path ? unfinished_entry_in_the_way(settings) : std::nullopt;
    return fail(unfinished ? refuse_unfinished_place(report, *unfinished)
                           : refuse_installation_path(report, settings.path.value_or("")));
  }
  if (const auto placed = settings.check_version_paths(); !placed) {
    log::error("{}", placed.error());
    return fail(refuse_installation_path(report, *settings.path));
  }
  return {};
}

}  // namespace qob::gui
