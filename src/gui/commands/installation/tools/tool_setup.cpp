/*
 * Brings a version from a checkout to a usable set of tools and a Python environment, and returns
 * the exports that the tools need. `setup_tools` runs the helpers in a fixed order: directories,
 * catalogue, QEMU check, tools, optional clean-up, Python. Each step builds on the one before, and
 * an error ends the run at once, except that a failed clean-up is only reported. The narrowed
 * catalogue and the map of downloads are handed from step to step, and all events go through one
 * `Reporter`.
 */
#include "gui/commands/installation/tools/tool_setup.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "catalogue/tools_loading.hpp"
#include "gui/commands/installation/tools/tool_progress.hpp"
#include "gui/mirror_choice.hpp"
#include "host/files.hpp"
#include "host/search_path.hpp"
#include "install/tools/catalogue_filter.hpp"
#include "install/tools/clean_up.hpp"
#include "install/tools/install_tools.hpp"
#include "install/tools/qemu.hpp"
#include "system/python/framework_environment.hpp"
#include "telemetry/classification.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::gui {
namespace {

// The key passed to `create` tells the page which of the two directories could not be made; the
// error itself is passed on to the caller.
Result<void> create_tool_directories(const Reporter& report, const VersionPaths& paths) {
  const auto create = [&](const Path& directory, std::string_view failure_key) {
    return ensure_path(directory).or_else([&](const Error& error) {
      report.error(translate(failure_key, {{"error", error}}));
    });
  };
  QOB_CHECK(create(paths.tool_download_directory, "gui.setup_tools.dir_create_failed"));
  QOB_CHECK(create(paths.tool_install_directory, "gui.setup_tools.install_dir_create_failed"));
  // Reached only when both directories exist.
  add_paths_to_path(paths.tool_install_directory.text());
  return {};
}

// The file's path is taken relative to the checkout. The result is already cut down to what the
// settings choose for this version, so the QEMU check, the number of tools on the bar and the
// exports all rest on the same selection.
Result<ToolsFile> read_chosen_tools(const Reporter& report, const ToolSetup& setup) {
  const Path file = setup.paths.orvik_path / setup.settings.tools_json_file.value_or("");
  if (!exists(file)) {
    return fail("Failed to validate tools.json: {}",
                translate("gui.setup_tools.tools_json_not_found", {{"path", file}}));
  }
  auto catalogue = read_tools_file(file);
  if (!catalogue) {
    const std::string message = translate("gui.setup_tools.tools_json_parse_failed", {{"error", catalogue.error()}});
    report.error(message);
    return fail(message);
  }
  // Both calls change the catalogue in place, hence the result above that is not const.
  force_build_tools(*catalogue);
  narrow_catalogue(*catalogue, setup.settings, setup.version);
  return catalogue;
}

// An obstacle is either a check that could not be carried out, which has an error, or a list of
// what is missing. For the list, two entries "a" and "b" give the cause "a, b". The cause is also
// part of the returned message.
Error refuse_qemu(const Reporter& report, const QemuObstacle& obstacle) {
  const std::string cause = obstacle.check_error ? obstacle.check_error->message : join(obstacle.missing, ", ");
  const std::string message = translate("gui.setup_tools.qemu_prerequisites_check.failed", {{"error", cause}});
  if (obstacle.check_error) {
    report.progress(Stage::Tools, 65, message, translate("gui.setup_tools.qemu_prerequisites_check.xyz"));
  } else {
    report.progress(Stage::Tools, 65, translate("gui.setup_tools.qemu_prerequisites_check.missing"),
                    translate("gui.setup_tools.qemu_prerequisites_check.missing_details", {{"list", cause}}));
  }
  return {message};
}

Result<ToolDownloadMap> install_tools(App& app, const Reporter& report, const ToolSetup& setup,
                                      const ToolsFile& catalogue) {
  report.progress(Stage::Tools, 65, translate("gui.setup_tools.installation_starting"),
                  translate("gui.setup_tools.preparing_tools", {{"count", catalogue.tools.size()}}));
  Strings targets = setup.settings.target.value_or(Strings());
  // Works on a copy, so the settings keep the spelling that the user gave.
  std::ranges::transform(targets, targets.begin(), to_lower);
  // Gets the size of the narrowed catalogue, because the bar is divided by the number of tools. It
  // has to outlive the download call, whose callback holds it by reference.
  ToolSetupReporter tools(report, catalogue.tools.size());
  auto downloads = download_and_extract_tools(
      catalogue, targets, setup.paths, resolve_mirror(app, setup.settings, MirrorKind::Tools),
      [&](const DownloadProgress& message) { tools.report_tool_setup_progress(message); });
  if (!downloads) {
    report.failure(translate("gui.setup_tools.setup_failed"), downloads.error().message);
    // `ToolSetupReporter::failed` may have noted the failed download already, and that note is
    // more exact than Unknown.
    note_failure_if_unset(TelemetryErrorKind::Unknown, FailureClass::Unknown, FailureStage::Tools,
                          fmt::format("tool setup failed: {}", downloads.error()));
    return downloads.map_error(context("Failed to setup tools"));
  }
  tools.report_all_installed();
  // A download error is noted as soon as its message arrives. Once the tools are all in place,
  // such a note must not be left to explain a later failure.
  clear_noted_failure();
  log::info("Setting up tools... to directory: {}", setup.paths.tool_install_directory);
  return downloads;
}

// Failing here costs only disk space, so the error is logged and shown but not returned, and the
// setup goes on.
void clean_up(const Reporter& report, const ToolSetup& setup, const ToolDownloadMap& downloads) {
  const Path& directory = setup.paths.tool_download_directory;
  if (const auto cleaned = clean_up_downloads(directory, downloads, setup.offline_archive_directory)) {
    log::info("Cleaned up tools download directory: {}", directory);
    report.success(translate("gui.setup_tools.cleanup.success"));
  } else {
    log::error("Failed to clean up tools download directory {}: {}", directory, cleaned.error());
    report.error(translate("gui.setup_tools.cleanup.failure"));
  }
}

// The page shows the bare cause, while the log and the caller get it with the context in front.
Error python_failed(const Reporter& report, const Error& error) {
  const Error failure = context("Failed to install Python environment")(error);
  log::error(failure.message);
  report.failure(translate("gui.setup_tools.python_setup_failed"), error.message);
  // The packages may come over the network, so a message that reads like a network error is blamed
  // on that; others count as Python trouble. `note_failure_of` may still override both when the
  // cause points to the environment.
  const bool is_network = classify_error_message(error.message) == TelemetryErrorKind::Network;
  note_failure_of(error, is_network ? kBlameNetwork : Blame{TelemetryErrorKind::Python, FailureClass::Environment},
                  FailureStage::Python, fmt::format("python environment setup failed: {}", error));
  return failure;
}

// Covers 90 to 93 on the bar, directly above the 89 at which the tools end.
Result<void> install_python(App& app, const Reporter& report, const ToolSetup& setup) {
  report.progress(Stage::Python, 90, translate("gui.setup_tools.python_setup_starting"),
                  translate("gui.setup_tools.python_installing"));
  const Strings features = setup.settings.features_for_version_or_empty(setup.version);
  log::info("Installing Python environment for {} with features: {}", setup.version, debug_list(features));
  const PythonEnvironmentRequest request = {.version = setup.version,
                                            .tools_directory = setup.paths.tool_install_directory,
                                            .features = features,
                                            .offline_archive_directory = setup.offline_archive_directory,
                                            .pypi_mirror = resolve_mirror(app, setup.settings, MirrorKind::PyPi)};
  // `bind_front` puts the reporter in as first argument, which leaves a function of the error
  // alone, as `map_error` needs.
  QOB_CHECK(install_python_environment(setup.paths, request).map_error(std::bind_front(python_failed, report)));
  log::info("Python environment installed");
  report.progress(Stage::Python, 93, translate("gui.setup_tools.python_configured"),
                  translate("gui.setup_tools.python_deps_installed"));
  report.success(translate("gui.setup_tools.python_installed"));
  // As after the tools, a run that got this far keeps no note of an earlier failure.
  clear_noted_failure();
  return {};
}

}  // namespace

Result<ToolExports> setup_tools(App& app, const ToolSetup& setup) {
  log::info("Setting up tools...");
  // Events carry `actual_version`, whereas the tools and features are looked up by
  // `setup.version`; the two must not be swapped.
  const Reporter report(app, setup.paths.actual_version);
  QOB_CHECK(create_tool_directories(report, setup.paths).map_error(context("Failed to create tool directories")));
  QOB_TRY(const auto catalogue, read_chosen_tools(report, setup));
  // Stands before the download, so that a missing prerequisite is reported before any tool is
  // fetched.
  QOB_CHECK(check_qemu_tools(names_of(catalogue.tools)).map_error(std::bind_front(refuse_qemu, report)));
  QOB_TRY(const auto downloads, install_tools(app, report, setup, catalogue));
  // Comes after the tools are installed, as it needs the map of what was downloaded.
  if (setup.settings.cleanup == true) {
    clean_up(report, setup, downloads);
  }
  QOB_CHECK(install_python(app, report, setup));

  auto exports = get_tool_exports(catalogue, downloads, setup.paths);
  // Ends at 95: the remaining points belong to the caller, who still has work to do with the
  // exports.
  report.progress(Stage::Configure, 95, translate("gui.setup_tools.configuring_env"),
                  translate("gui.setup_tools.configuring_dev_env"));
  report.success(translate("gui.setup_tools.setup_completed"));
  return exports;
}

}  // namespace qob::gui
