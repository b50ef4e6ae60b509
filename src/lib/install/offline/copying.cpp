/*
 * Copies framework versions, tool archives and component trees out of an unpacked offline archive
 * to where an installation expects them. Each version is first copied into a staging directory, by
 * robocopy on Windows and by `copy_tree` elsewhere, and then moved into place. The loop over the
 * versions carries a list of destinations already taken, so that two versions cannot end up in one
 * directory. A failing version is noted and the loop goes on, whereas tool archives and components
 * stop at the first error.
 */
#include "install/offline/copying.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "catalogue/version_names.hpp"
#include "host/claims/work_claim.hpp"
#include "host/files.hpp"
#include "host/host.hpp"
#include "host/processes/command_executor.hpp"
#include "host/temporary.hpp"
#include "host/trees.hpp"

namespace qob {
namespace {

/// Lower codes tell what was copied.
constexpr std::uint32_t kFirstRobocopyFailure = 8;

Result<void> copy_with_robocopy(const std::string& version, const Path& source, const Path& destination) {
  // /COPY:DAT leaves out access lists and owners, so the copy gets those of its new place. /R:3
  // and /W:1 matter because robocopy's own defaults would retry a locked file for months. The last
  // three switches keep progress and file names out of the output, which goes into the error
  // message below.
  const Strings arguments = {source.text(), destination.text(), "/E", "/COPY:DAT", "/R:3", "/W:1", "/NP", "/NFL",
                             "/NDL"};
  QOB_TRY(
      const auto run,
      execute_command("robocopy", arguments).map_error(context("Failed to execute robocopy for version {}", version)));
  // The exit code is a set of bits, so zero is not the only success. For example 1 (files copied)
  // and 3 (files copied, extra ones found) pass, while 9 (files copied, some failed) is 8 or more
  // and fails.
  if (run.status >= kFirstRobocopyFailure) {
    return fail("robocopy failed for version {} with exit code {}: {} | {}", version, run.status,
                to_valid_utf8(trim(run.output)), to_valid_utf8(trim(run.errors)));
  }
  log::info("Successfully copied ORVIK version {} (robocopy exit code: {})", version, run.status);
  return {};
}

Result<void> copy_version_tree(const std::string& version, const Path& source, const Path& destination) {
  if (on_windows()) {
    return copy_with_robocopy(version, source, destination);
  }
  QOB_CHECK(copy_tree(source, destination).map_error(context("Failed to copy ORVIK version {}", version)));
  log::info("Successfully copied ORVIK version {}", version);
  return {};
}

/// Half a checkout would pass for a whole one.
Result<void> copy_whole_or_nothing(const std::string& version, const Path& source, const VersionPaths& paths,
                                   const std::function<void(const std::string& name)>& putting_in_place) {
  // Staging lies beside the destination rather than in the system's temporary folder, so that the
  // move at the end can stay within one file system. If the copy fails, the function returns
  // before anything has reached the final path.
  QOB_TRY(const auto staging,
          TemporaryDirectory::beside(paths.orvik_path).map_error(context("Failed to create destination directory")));
  QOB_CHECK(copy_version_tree(version, source, staging.path()));
  // The callback may be empty, as it is by default, and calling an empty `std::function` throws.
  // It runs after the copy has succeeded, so a version whose copy failed is not announced.
  if (putting_in_place) {
    putting_in_place(paths.actual_version);
  }
  return move_tree(staging.path(), paths.version_installation_path)
      .map_error(context("Failed to copy ORVIK version {}", version));
}

/// `filled` holds the directories that earlier versions went to.
Result<void> copy_version(const std::string& version, const Path& workspace, const Settings& settings,
                          std::vector<Path>& filled,
                          const std::function<void(const std::string& name)>& putting_in_place) {
  // The name comes from a list that the archive may have supplied and is joined to `workspace`
  // below, so it is checked before any path is made of it.
  QOB_CHECK(
      check_version_name(version).map_error(context("The offline archive holds a version that cannot be installed")));
  QOB_TRY(const auto paths, settings.get_version_paths(version));
  if (paths.using_existing_orvik) {
    return {};
  }
  const Path& destination = paths.version_installation_path;
  // With `version_name` all versions have one directory, where they would end up mixed.
  if (contains(filled, destination)) {
    return fail("Version {} cannot be copied: {} already holds another one of this archive", version, destination);
  }
  // Entered before the copy, so a version that fails still occupies its directory. If A and B
  // share one and A fails, B is refused all the same.
  filled.push_back(destination);
  // For a version "v1" the source is `workspace`/v1/qev-orvik or `workspace`/v1, depending on how
  // the settings describe the layout.
  const Path source = settings.path_is_framework_directory ? workspace / version / "qev-orvik" : workspace / version;
  // This has to be asked before the copy. Afterwards, a directory left by the failed attempt could
  // not be told from one that was there before, which must stay.
  const bool is_new = !link_status(destination);
  auto copied = copy_whole_or_nothing(version, source, paths, putting_in_place);
  if (!copied && is_new) {
    (void)remove_empty_directory(destination);
  }
  return copied;
}

Result<void> copy_components(std::string_view title, const Path& source, const Path& destination) {
  QOB_CHECK(
      copy_with_default_retry(source, destination).map_error(context("Failed to copy {} from offline archive", title)));
  log::info("Successfully copied {} from offline archive to: {}", title, destination);
  return {};
}

}  // namespace

Result<void> copy_orvik_versions_from_archive(const Path& workspace, const Settings& settings,
                                              const std::function<void(const std::string& name)>& putting_in_place) {
  // An absent list is an error, but an empty one succeeds with nothing copied.
  if (!settings.orvik_versions) {
    return fail("The offline archive does not say which ORVIK versions it holds");
  }
  bool some_failed = false;
  std::vector<Path> filled;
  for (const auto& version : *settings.orvik_versions) {
    // Of three versions where the second fails, the first and third are still copied, and the
    // caller gets one general error at the end. The particular reason is found only in the log.
    if (const auto copied = copy_version(version, workspace, settings, filled, putting_in_place); !copied) {
      log::error(copied.error().message);
      some_failed = true;
    }
  }
  return some_failed ? fail("Failed to copy some ORVIK versions") : Result<void>();
}

Result<void> copy_tool_archives_from_archive(const Path& workspace, const Path& download_directory,
                                             const std::stop_token& stop) {
  const Path archives = workspace / "dist";
  // Comes before the loop because both the claims and the copies are made inside this folder.
  QOB_CHECK(ensure_path(download_directory));
  QOB_TRY(const auto entries, list_directory(archives));
  for (const auto& entry : entries) {
    // Another run may be downloading that archive there, or unpacking it.
    const auto say_so = [&] { log::info(translate("wizard.tools.waiting_for_download", {{"file", entry.name}})); };
    // Another run's clean-up takes the folder away once it is empty.
    QOB_TRY(const auto claim,
            WorkClaim::take_remaking_folder(download_directory / entry.name, ClaimKind::Download, say_so, stop));
    // `claim` lives until the end of this iteration, so the copy is done under it, and one archive
    // is released before the next is claimed.
    QOB_CHECK(copy_entry_with_default_retry(archives / entry.name, download_directory / entry.name));
  }
  return {};
}

Result<void> copy_components_from_archive(const Path& workspace, const Path& components_destination,
                                          const Path& required_components_destination) {
  QOB_CHECK(copy_components("components", workspace / "components", components_destination));
  return copy_components("Root Managed Components", workspace / "required_components", required_components_destination);
}

}  // namespace qob
