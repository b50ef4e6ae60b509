#include "gui/commands/installation/online/simple_setup.hpp"

#include <algorithm>

#include "base/scope_exit.hpp"
#include "base/translate.hpp"
#include "gui/commands/framework_versions.hpp"
#include "gui/commands/installation/online/installer_process.hpp"
#include "gui/commands/installation/reporter.hpp"
#include "gui/commands/prerequisites.hpp"
#include "host/console.hpp"
#include "host/host.hpp"
#include "system/prerequisites/check.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::gui {
namespace {

using Kind = TelemetryErrorKind;

tl::unexpected<Error> cannot_verify(const Reporter& report, std::string detail, std::string_view note) {
  report.failure(translate("gui.simple_setup.prerequisites_check_failed"), detail);
  note_failure(Kind::PrerequisiteCheckFailed, FailureClass::Environment, FailureStage::Prerequisites, note);
  return fail(std::move(detail));
}

tl::unexpected<Error> no_shell(const Reporter& report) {
  return cannot_verify(report, translate("gui.system_dependencies.shell_verification_failed"),
                       "prerequisite check failed: shell could not be invoked");
}

tl::unexpected<Error> still_missing(const Reporter& report, const Strings& missing, std::string_view message_key,
                                    std::string_view detail_key, std::string_view note) {
  const std::string names = join(missing, ", ");
  report.failure(translate(message_key), translate(detail_key, {{"items", names}}));
  note_failure(Kind::DependencyMissing, FailureClass::Environment, FailureStage::Prerequisites,
               fmt::format("{}: {}", note, names), missing);
  return fail(translate(message_key));
}

Result<Strings> find_missing_prerequisites(const Reporter& report) {
  const auto check = check_prerequisites_with_result();
  if (!check) {
    return cannot_verify(report, translate("gui.system_dependencies.verification_error", {{"error", check.error()}}),
                         fmt::format("prerequisite check could not run: {}", check.error()));
  }
  if (check->shell_failed) {
    return no_shell(report);
  }
  return check->missing;
}

/// Returns those that are missing afterwards.
Result<Strings> install_missing_prerequisites(App& app, const Reporter& report, const Strings& missing) {
  report.progress(Stage::Prerequisites, 5, translate("gui.simple_setup.installing_prerequisites"),
                  translate("gui.simple_setup.missing", {{"items", join(missing, ", ")}}));
  const auto installation = start_prerequisites_install(app);
  if (installation) {
    installation->wait();
  }
  const auto check = check_prerequisites_with_result().value_or(PrerequisitesCheckResult{.missing = missing});
  if (check.shell_failed) {
    return no_shell(report);
  }
  if (!installation) {
    return still_missing(report, check.missing, "gui.simple_setup.prerequisites_failed", "gui.simple_setup.missing",
                         "automatic prerequisite install failed, still missing");
  }
  return check.missing;
}

Result<void> ensure_prerequisites(App& app, const Reporter& report) {
  QOB_TRY(auto missing, find_missing_prerequisites(report));
  if (!missing.empty() && on_windows()) {
    QOB_TRY(missing, install_missing_prerequisites(app, report, missing));
  }
  if (!missing.empty()) {
    return still_missing(report, missing, "gui.simple_setup.prerequisites_missing", "gui.simple_setup.please_install",
                         "missing prerequisites");
  }
  report.progress(Stage::Prerequisites, 10, translate("gui.simple_setup.prerequisites_verified"));
  return {};
}

Result<void> ensure_python(App& app, const Reporter& report) {
  const auto count_failed_checks = [&] {
    return std::ranges::count(check_python(app), false, &SanityCheckEntry::passed);
  };
  auto failed_checks = count_failed_checks();
  if (failed_checks > 0 && on_windows()) {
    report.progress(Stage::Python, 15, translate("gui.simple_setup.installing_python"));
    start_python_install(app).wait();
    failed_checks = count_failed_checks();
  }
  if (failed_checks > 0) {
    const std::string message = translate("gui.simple_setup.python_not_found");
    report.failure(message, translate("gui.simple_setup.install_python_manually"));
    note_failure(Kind::Python, FailureClass::Environment, FailureStage::Python,
                 fmt::format("python sanity check failed ({} checks)", failed_checks));
    return fail(message);
  }
  report.progress(Stage::Python, 20, translate("gui.simple_setup.python_ready"));
  return {};
}

Result<void> choose_newest_version(App& app, const Reporter& report) {
  report.progress(Stage::Configure, 25, translate("gui.simple_setup.fetching_versions"));
  const auto offered = offered_versions(app, false);
  if (offered.empty()) {
    const std::string message = translate("gui.simple_setup.fetch_failed");
    report.failure(message, translate("gui.simple_setup.retrieve_failed"));
    note_failure(Kind::Network, FailureClass::Environment, FailureStage::Configure,
                 "could not retrieve the list of available ORVIK versions");
    return fail(message);
  }
  const std::string& version = offered.front().name;
  app.state.update_settings([&](Settings& settings) { settings.orvik_versions = Strings{version}; });
  report.info(translate("gui.simple_setup.version_selected", {{"version", version}}));
  report.about(version).progress(Stage::Configure, 30,
                                 translate("gui.simple_setup.version_selected_event", {{"version", version}}));
  return {};
}

void add_ide_feature(App& app, const Reporter& report) {
  app.state.update_settings([](Settings& settings) {
    Strings& features = settings.orvik_features ? *settings.orvik_features : settings.orvik_features.emplace();
    if (!contains(features, "ide")) {
      features.emplace_back("ide");
    }
  });
  report.info(translate("gui.simple_setup.ide_feature_added"));
  report.progress(Stage::Configure, 35, translate("gui.simple_setup.ide_feature_configured"));
}

}  // namespace

Result<void> start_simple_setup(App& app) {
  app.state.is_simple_installation = true;
  const ScopeExit done([&] { app.state.is_simple_installation = false; });
  write_console(StandardStream::Output, "Starting simple setup\n");
  const auto versions = app.state.clone_settings().orvik_versions;

  const Reporter report(app);
  report.progress(Stage::Checking, 0, translate("gui.simple_setup.starting"));
  QOB_CHECK(ensure_prerequisites(app, report));
  QOB_CHECK(ensure_python(app, report));
  if (!versions) {
    QOB_CHECK(choose_newest_version(app, report));
  }
  add_ide_feature(app, report);
  (versions && !versions->empty() ? report.about(versions->front()) : report)
      .progress(Stage::Download, 35, translate("gui.simple_setup.starting_installation"));
  return start_installer_process(app);
}

}  // namespace qob::gui
