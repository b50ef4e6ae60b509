#include "system/prerequisites/install.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "host/claims/work_claim.hpp"
#include "host/files.hpp"
#include "host/host.hpp"
#include "host/processes/work_stop.hpp"
#include "host/user_path.hpp"
#include "system/prerequisites/git_archive.hpp"
#include "system/prerequisites/package_manager.hpp"
#include "system/prerequisites/python_archive.hpp"

namespace qob {
namespace {

/// What another run installed while this one waited for it: its own check follows, as after an installation.
bool take_installed(const std::string& name, const Path& tools_directory) {
  if (name.starts_with("python")) {
    const auto found = find_python_in_tools_dir(tools_directory);
    if (found) {
      add_python_to_path(*found);
    }
    return found.has_value();
  }
  const auto found = find_git_root(tools_directory);
  if (found) {
    add_git_to_path(*found);
  }
  return found.has_value();
}

Result<void> install_from_archive(const std::string& name, const Path& tools_directory) {
  if (name.starts_with("python")) {
    QOB_TRY(const Path directory, install_python(tools_directory).map_error(context("Failed to install python")));
    log::debug("Successfully installed python to {}", directory);
    return {};
  }
  if (name == "git") {
    QOB_TRY(const Path root, install_git(tools_directory).map_error(context("Failed to install git")));
    log::debug("Successfully installed git to {}", root);
    return {};
  }
  return fail("Unsupported package on Windows: '{}'. Only 'git' and 'python*' are supported.", name);
}

/// Every installation in the tools folder shares what this puts there, and two runs at once meet there.
Result<void> install_shared(const std::string& name, const Path& tools_directory) {
  const std::string folder = name.starts_with("python") ? "python" : name;
  bool waited = false;
  const auto say_so = [&] {
    waited = true;
    log::info(translate("prerequisites.waiting", {{"name", name}}));
  };
  // The checks that install these may run beside the rest of the work, and be called off with it.
  const auto work = current_work_stop();
  QOB_TRY(const auto claim, WorkClaim::take(tools_directory / folder, ClaimKind::Prerequisite, say_so,
                                            work ? work->token() : std::stop_token()));
  return waited && take_installed(name, tools_directory) ? Result<void>() : install_from_archive(name, tools_directory);
}

}  // namespace

Result<void> install_windows_prerequisites(const Strings& packages, const Path& tools_directory) {
  if (on_windows()) {
    QOB_CHECK(ensure_path(tools_directory).map_error(context("Failed to create tools directory")));
  }
  for (const auto& name : packages) {
    QOB_CHECK(on_windows() ? install_shared(name, tools_directory) : install_with_package_manager(name));
  }
  return {};
}

}  // namespace qob
