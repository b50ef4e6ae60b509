/*
 * Installs one framework version: checkout, tools, Python environment, then activation scripts.
 * The environment is begun first and finished last, because it is slow and can go on beside the
 * other steps. In a run without questions that clones, the tools step is begun on the staged
 * checkout; its log records and its result wait in ToolsAhead until set_up_tools takes them over.
 * Otherwise set_up_tools begins the tools itself on the checkout in place. Settings are shared by
 * the steps, and the choices of features and tools are made before the checkout is fetched.
 */
#include "cli/wizard/install_version.hpp"

#include "base/logged.hpp"
#include "base/translate.hpp"
#include "catalogue/checkout.hpp"
#include "catalogue/tools_loading.hpp"
#include "cli/terminal/progress_display.hpp"
#include "cli/wizard/checks_beside.hpp"
#include "cli/wizard/clone_step.hpp"
#include "cli/wizard/offline_steps.hpp"
#include "cli/wizard/prerequisites_step.hpp"
#include "cli/wizard/questions/features.hpp"
#include "cli/wizard/questions/paths.hpp"
#include "cli/wizard/questions/question_rule.hpp"
#include "cli/wizard/questions/tools.hpp"
#include "host/claims/fresh_place.hpp"
#include "host/files.hpp"
#include "host/search_path.hpp"
#include "install/activate_version.hpp"
#include "install/tools/catalogue_filter.hpp"
#include "install/tools/clean_up.hpp"
#include "install/tools/install_tools.hpp"
#include "system/python/framework_environment.hpp"

namespace qob::cli {
namespace {

/// The first half of the tools step, which needs only the catalogue.
struct ToolsBegun {
  /// The tool folders, taken back when the run is called off. First, so that they go last.
  std::vector<FreshPlace> folders;
  /// As the user is to read it.
  Path file;
  // Already narrowed to what is to be installed. It is kept because the exports are worked out
  // from it after the downloads.
  ToolsFile catalogue;
  // An installation that could not begin is kept here as an error, and download_tools reports it.
  Result<std::unique_ptr<ToolInstallation>> installation;
};

/// The tools step, begun on a checkout that was not yet in place, and what it logged meanwhile.
struct ToolsAhead {
  // Kept with their levels, so that they can be written later as if logged then.
  std::vector<std::pair<log::Level, std::string>> records;
  // Empty until the staged checkout has been seen. It stays empty with an offline archive, with
  // questions, or when no clone was made, and set_up_tools then begins from scratch.
  std::optional<Result<ToolsBegun>> begun;
};

Result<void> provide_checkout(const Settings& settings, const VersionToInstall& version,
                              const std::function<void(const Path& staged)>& while_staged) {
  // Only this branch stages anything. With a workspace or an existing checkout, while_staged is
  // not called and the tools are begun later.
  if (!version.workspace && !version.paths.using_existing_orvik) {
    return clone_framework_with_progress(settings, version.name, version.paths.orvik_path, while_staged,
                                         version.begins_at_place);
  }
  if (!is_valid_orvik_directory(version.paths.orvik_path)) {
    log::error(
        "THIS SHOULD NOT HAPPEN: offline mode should be using existing ORVIK copied from offline archive, but it seems "
        "like the ORVIK is not present at the expected location. This likely means that the copy from offline archive "
        "failed. Please check previous logs for any errors related to copying ORVIK from offline archive.");
  }
  return {};
}

Result<std::vector<FreshPlace>> prepare_tool_directories(const VersionToInstall& version) {
  std::vector<FreshPlace> folders;
  for (const Path& directory : {version.paths.tool_download_directory, version.paths.tool_install_directory}) {
    // The place is noted before the folder is made, so that it covers a folder created by the next
    // line.
    folders.emplace_back(directory, FreshPlace::Contents::Shared);
    QOB_CHECK(ensure_path(directory));
  }
  add_paths_to_path(version.paths.tool_install_directory.text());
  if (version.workspace) {
    // Components are optional, and a failed copy only warns. The tool archives are required, so
    // their failure ends the step.
    copy_offline_components(*version.workspace, version.paths);
    QOB_CHECK(copy_offline_tool_archives(*version.workspace, version.paths));
  }
  return folders;
}

Result<ToolsFile> read_tools_to_install(const Settings& settings, const std::string& version, const Path& file) {
  log::debug(translate("wizard.debug.tools_json_file", {{"path", file}}));
  // The order matters from here: the build tools are forced first, the catalogue is narrowed next,
  // and the names are read last, so that they are the ones really to be installed.
  QOB_TRY(auto catalogue, read_tools_file(file).map_error(context("{}", translate("wizard.tools_json.unparsable"))));
  force_build_tools(catalogue);
  if (const Strings* chosen = chosen_tools(settings, version)) {
    log::info("{}: {}", translate("wizard.tools.filtering.selected_tools"), join(*chosen, ", "));
  }
  narrow_catalogue(catalogue, settings, version);
  // Asks about the narrowed list, so a tool that was filtered out cannot fail the run over its
  // prerequisites.
  QOB_CHECK(require_qemu_prerequisites(names_of(catalogue.tools)));
  log::debug("{}: {}", translate("wizard.tools.to_install"), join(names_of(catalogue.tools), ", "));
  return catalogue;
}

// Reads the catalogue from `checkout`, which may be the staged one, but takes the tool folders
// from the version's own paths. That is why it can run before the checkout has moved.
Result<ToolsBegun> begin_tools(Settings& settings, const VersionToInstall& version, const Path& checkout) {
  QOB_TRY(auto folders, prepare_tool_directories(version));
  QOB_TRY(const Path file, get_tools_json_path(settings, checkout));
  QOB_TRY(auto catalogue, read_tools_to_install(settings, version.name, file));
  log::info("{}: {}", translate("wizard.tools_download.progress"), version.paths.tool_download_directory);
  // Needs settings.target to be set. The result is stored without being tested, so begin_tools
  // succeeds even when the installation could not begin.
  auto installation = ToolInstallation::begin(catalogue, *settings.target, version.paths, settings.mirror);
  return ToolsBegun{.folders = std::move(folders),
                    .file = file,
                    .catalogue = std::move(catalogue),
                    .installation = std::move(installation)};
}

/// The catalogue of a checkout that waits to be put in place is there to read, and the tools need nothing else. What
/// names the staged checkout names the checkout.
std::function<void(const Path& staged)> begin_tools_ahead(Settings& settings, const VersionToInstall& version,
                                                          ToolsAhead& ahead) {
  // Captures settings, version and ahead by reference, so all three must outlive the clone that
  // calls this.
  return [&](const Path& staged) {
    const auto named = [&](std::string_view text) {
      // With a staged path of /a/tmp and a final path of /a/v1, "/a/tmp/tools.json" becomes
      // "/a/v1/tools.json". Without this, messages would name a folder that is gone once the
      // checkout has moved.
      return replace_all(text, staged.text(), version.paths.orvik_path.text());
    };
    // A fetch that falls back to the system's git stages a second checkout.
    ahead.records.clear();
    // Diverts the log until this lambda returns, so nothing of the early work shows before the
    // checks have passed.
    const log::Diversion kept(
        [&](log::Level level, std::string_view message) { ahead.records.emplace_back(level, named(message)); });
    // A failure is stored and not raised here; it comes out in set_up_tools, after the wait for
    // the checks.
    ahead.begun = begin_tools(settings, version, staged)
                      .map([&](ToolsBegun begun) {
                        // Built from the final place, as the file that was read lies under the
                        // staged path.
                        begun.file = version.paths.orvik_path / *settings.tools_json_file;
                        return begun;
                      })
                      .map_error([&](const Error& error) { return error.reworded(named(error.message)); });
  };
}

// Needs ahead.begun to hold a value, and moves it out, so it can be called only once. The records
// are written first, so that they precede any error they led up to.
Result<ToolsBegun> take_tools_ahead(ToolsAhead& ahead) {
  for (const auto& [level, message] : ahead.records) {
    log::write(level, message);
  }
  return std::move(*ahead.begun);
}

Result<ToolDownloadMap> download_tools(ToolsBegun& begun) {
  if (!begun.installation) {
    return fail(begun.installation.error());
  }
  auto bar = tool_bar_style();
  return (*begun.installation)->finish([&](const DownloadProgress& message) { show_tool_progress(bar, message); });
}

void clean_up(const VersionToInstall& version, const ToolDownloadMap& downloads) {
  const Path& directory = version.paths.tool_download_directory;
  // Cleaning up is a courtesy after the tools are in: a failure is only a warning and the
  // installation goes on.
  if (const auto cleaned = clean_up_downloads(directory, downloads, version.workspace)) {
    log::info("{}: {}", translate("wizard.tools.cleanup.success"), directory);
  } else {
    log::warn("{}: {}. {}", translate("wizard.tools.cleanup.failure"), directory, cleaned.error());
  }
}

Result<ToolExports> set_up_tools(Settings& settings, const VersionToInstall& version, ToolsAhead& ahead) {
  // A checkout that was there already puts nothing in place, and the tools are the first that do.
  QOB_CHECK(await_leave_to_publish());
  // After a fresh clone this is the second call, since the clone already made one before moving
  // the checkout. The callback has to bear being repeated.
  if (version.begins_at_place) {
    version.begins_at_place();
  }
  // The choice rests on whether the early work ran at all, not on whether it succeeded: an early
  // failure is returned here and is not tried again.
  QOB_TRY(auto begun, ahead.begun ? take_tools_ahead(ahead) : begin_tools(settings, version, version.paths.orvik_path));
  QOB_TRY(const auto downloads, download_tools(begun).map_error(logged_as("Failed to download and extract tools:")));
  log::info("{}: {}", translate("wizard.tools.downloaded"), begun.file);
  if (settings.cleanup == true) {
    clean_up(version, downloads);
  }
  return get_tool_exports(begun.catalogue, downloads, version.paths);
}

PythonEnvironmentRequest python_request(const Settings& settings, const VersionToInstall& version,
                                        const Strings& features) {
  return {.version = version.paths.actual_version,
          .tools_directory = version.paths.tool_install_directory,
          .features = features,
          .offline_archive_directory = version.workspace,
          .pypi_mirror = settings.pypi_mirror};
}

Result<void> set_up_python(EarlyEnvironment& environment, const PythonEnvironmentRequest& request,
                           const VersionToInstall& version) {
  log::info(translate("wizard.python.reusing_env"));
  // Waits for the environment that was begun at the start of install_version; the request must be
  // the one already given to go_on.
  QOB_CHECK(environment.finish(request).map_error(logged_as("Failed to install Python environment:")));
  log::info(translate("wizard.python.env_installed"));
  return ensure_path(version.paths.python_venv_path).map_error(worded_as("wizard.error.create_python_env"));
}

}  // namespace

Result<VersionPaths> enter_version(Settings& settings, const std::string& version) {
  // Settings and PATH are touched only once the paths are known, so a failure leaves both as they
  // were.
  QOB_TRY(auto paths, settings.get_version_paths(version).map_error(logged_as("Failed to get version paths:")));
  settings.orvik_path = paths.orvik_path;
  add_paths_to_path(paths.orvik_path.text());
  return paths;
}

Result<void> install_version(Settings& settings, const VersionToInstall& version) {
  // Making the environment takes longest, and needs nothing but its place until pip wants the checkout.
  EarlyEnvironment environment(version.paths, version.paths.tool_install_directory);
  // Tested before any question is asked, so that the user does not answer for an installation that
  // cannot have its place.
  QOB_CHECK(environment.claimed().map_error(logged_as("Failed to install Python environment:")));
  QOB_TRY(const auto features, choose_features(settings, version.name));
  QOB_TRY(const auto tools, choose_tools(settings, version.name));
  // A first test on the chosen names, before the long fetch. read_tools_to_install tests again
  // once the catalogue has been narrowed.
  QOB_CHECK(require_qemu_prerequisites(tools));
  // In a run without questions the tools need not wait for the checkout to be in place.
  ToolsAhead ahead;
  // An offline archive has its own checkout and its own tool archives to copy, so nothing is
  // gained by beginning early there.
  const bool ahead_of_checkout = !version.workspace && !is_interactive(settings);
  QOB_CHECK(
      provide_checkout(settings, version, ahead_of_checkout ? begin_tools_ahead(settings, version, ahead) : nullptr));
  const auto python = python_request(settings, version, features);
  // The checkout is in place from here on, so the environment can go on to the packages while the
  // tools are downloaded.
  environment.go_on(python);
  QOB_TRY(const auto exports, set_up_tools(settings, version, ahead));
  QOB_CHECK(set_up_python(environment, python, version));
  // With a workspace the components were copied from the archive, so they are not to be downloaded
  // as well.
  return activate_version(version.paths, exports,
                          {.batch_scripts = settings.create_bat_activation_script == true,
                           .skip_components = version.workspace || settings.skip_components_download == true});
}

}  // namespace qob::cli
