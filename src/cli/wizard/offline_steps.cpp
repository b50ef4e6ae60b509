/*
 * Carries out the steps that only a run from an offline archive needs. open_offline_archive comes
 * first, as it unpacks the archive into the workspace, may replace the settings and installs
 * prerequisites; the other functions then work on what was unpacked and on the paths of one
 * version.
 */
#include "cli/wizard/offline_steps.hpp"

#include "base/logged.hpp"
#include "base/translate.hpp"
#include "host/processes/work_stop.hpp"
#include "install/offline/copying.hpp"
#include "install/offline/prerequisites.hpp"
#include "install/offline/requirements.hpp"
#include "install/offline/workspace.hpp"

namespace qob::cli {
namespace {

/// One name is one installation. So a repair keeps to its version, however many the archive holds.
bool names_one_of(const Settings& settings, const Strings& versions) {
  // With a name set, versions {v2} and an archive of {v1, v2}, this is true. Without a name, or
  // with two versions asked for, it is false.
  return settings.version_name && settings.orvik_versions && settings.orvik_versions->size() == 1 &&
         contains(versions, settings.orvik_versions->front());
}

}  // namespace

Result<void> open_offline_archive(Settings& settings, const Path& workspace, const Path& tools_directory) {
  QOB_TRY(auto of_archive,
          use_offline_archive(settings, workspace).map_error(logged_as("Failed to use offline archive:")));
  // Has to come before names_one_of, which is given the dereferenced list.
  if (!of_archive.orvik_versions) {
    return fail("The offline archive does not say which versions it holds");
  }
  // Here the archive's settings replace the caller's as a whole. A single named version that the
  // archive holds keeps the caller's settings, so the run does not widen to the other versions.
  if (!names_one_of(settings, *of_archive.orvik_versions)) {
    settings = std::move(of_archive);
  }
  QOB_CHECK(install_prerequisites_from_archive(workspace, tools_directory)
                .map_error(worded_as("wizard.error.prerequisites_offline_install")));
  log::info(translate("wizard.prerequisites.offline_install.success"));
  return {};
}

Result<void> merge_offline_requirements(const VersionPaths& paths) {
  return merge_requirements_files(paths.orvik_path / "tools" / "requirements")
      .map_error(context("Failed to merge requirements"))
      .map_error(logged);
}

Result<void> copy_offline_tool_archives(const Path& workspace, const VersionPaths& paths) {
  // Hands over the current work token, so that a long copy can be stopped with the work it belongs
  // to.
  return copy_tool_archives_from_archive(workspace, paths.tool_download_directory, current_work_token())
      .map_error(worded_as("wizard.error.copy_dist_directory"));
}

void copy_offline_components(const Path& workspace, const VersionPaths& paths) {
  const Path& tools = paths.tool_install_directory;
  if (const auto copied = copy_components_from_archive(workspace, tools, tools)) {
    log::info(translate("wizard.components_copy.success"));
  } else {
    log::warn("{}: {}", translate("wizard.components_copy.failure"), copied.error());
  }
}

}  // namespace qob::cli
