#include "gui/commands/installation/reporter.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "gui/install_places.hpp"
#include "install/versions_apart.hpp"
#include "telemetry/classification.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::gui {

void Reporter::progress(Stage stage, std::uint32_t percentage, std::string message,
                        std::optional<std::string> detail) const {
  emit_installation_progress(app_, {stage, percentage, std::move(message), std::move(detail), version_});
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
    return fail(refuse_installation_path(report, settings.path.value_or("")));
  }
  if (const auto placed = settings.check_version_paths(); !placed) {
    log::error("{}", placed.error());
    return fail(refuse_installation_path(report, *settings.path));
  }
  return {};
}

}  // namespace qob::gui
