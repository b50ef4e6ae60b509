/*
 * Installs Git and Python from an unpacked offline archive on a Windows host that lacks them.
 * `find_needs` decides what is missing, and each missing one is handed to
 * `install_into_tools_folder` with a callback that copies the packed archive into the tools folder
 * and returns the path of the copy. Git comes first, and its failure ends the run before Python is
 * tried.
 */
#include "install/offline/prerequisites.hpp"

#include "base/log.hpp"
#include "git/git_executable.hpp"
#include "host/files.hpp"
#include "host/host.hpp"
#include "system/prerequisites/check.hpp"
#include "system/prerequisites/install.hpp"
#include "system/python/discovery.hpp"

namespace qob {
namespace {

struct Needs {
  bool git = false;
  bool python = false;
};

Result<Needs> find_needs() {
  QOB_TRY(const auto check, check_prerequisites_with_result().map_error(context("Failed to check prerequisites")));
  // Without a working shell the list of missing programs proves nothing, so this is an error
  // rather than a host that needs nothing.
  if (check.shell_failed) {
    log::warn("Shell verification failed, cannot determine missing prerequisites");
    return fail("Cannot verify prerequisites: shell execution failed");
  }
  log::info("Missing prerequisites: {}", debug_list(check.missing));
  // Git is needed if either source says so: a Git that the check does not list as missing but
  // whose executable cannot be found is still installed. Python is judged by `find_python` alone,
  // so a Python entry in `check.missing` shows up only in the log line above.
  return Needs{.git = contains(check.missing, "git") || !find_git_executable(), .python = !find_python()};
}

// Serves a log line only, so a directory that cannot be read gives an empty list instead of an
// error. A name that is not UTF-8 becomes an empty string, which keeps the number of entries
// right.
Strings names_in(const Path& directory) {
  Strings names;
  for (const auto& entry : list_directory(directory).value_or(std::vector<DirectoryEntry>())) {
    names.push_back(is_valid_utf8(entry.name) ? entry.name : "");
  }
  return names;
}

/// Into the tools folder, where the archive is unpacked and then deleted.
Result<Path> copy_packed_git(const Path& workspace, const Path& tools_directory) {
  const Path archive = workspace / "git.tar.bz2";
  log::warn("Looking for Git archive at: {}", archive);
  log::warn("Archive dir contents: {}", debug_list(names_in(workspace)));
  if (!exists(archive)) {
    return fail("Git portable archive not found at expected path: {}", archive);
  }
  log::info("Found Git archive at: {}", archive);
  const Path copy = tools_directory / archive.name();
  QOB_CHECK(copy_file(archive, copy).map_error(context("Failed to copy git archive")));
  return copy;
}

Result<Path> copy_packed_python(const Path& workspace, const Path& tools_directory) {
  const Path archive = workspace / "python.tar.gz";
  if (!exists(archive)) {
    return fail("Python archive not found at expected path: {}", archive);
  }
  log::debug("Found Python archive at: {}", archive);
  const Path copy = tools_directory / archive.name();
  QOB_CHECK(copy_file(archive, copy).map_error(context("Failed to copy python archive")));
  return copy;
}

}  // namespace

Result<void> install_prerequisites_from_archive(const Path& workspace, const Path& tools_directory) {
  QOB_TRY(const auto needs, find_needs());
  // Tested before the platform, so that a host other than Windows which has both programs
  // succeeds.
  if (!needs.git && !needs.python) {
    log::info("All prerequisites already present, skipping offline installation");
    return {};
  }
  // With both missing the message names Git alone, and Python comes up at the next attempt.
  if (!on_windows()) {
    return fail("An offline archive brings Git and Python only for Windows. Install the package '{}' and try again.",
                needs.git ? "git" : "python3");
  }
  QOB_CHECK(ensure_path(tools_directory).map_error(context("Failed to create tools directory")));

  // The tools folder is shared with online installations, which may be putting the same there.
  if (needs.git) {
    QOB_CHECK(install_into_tools_folder(SharedPrerequisite::Git, "git", tools_directory,
                                        [&] { return copy_packed_git(workspace, tools_directory); }));
  } else {
    log::info("Git not needed, skipping installation");
  }
  if (!needs.python) {
    log::info("Python not needed, skipping installation");
    return {};
  }
  return install_into_tools_folder(SharedPrerequisite::Python, "python", tools_directory,
                                   [&] { return copy_packed_python(workspace, tools_directory); });
}

}  // namespace qob
