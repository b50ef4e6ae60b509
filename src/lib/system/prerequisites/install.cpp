#include "system/prerequisites/install.hpp"

#include "base/log.hpp"
#include "host/files.hpp"
#include "host/host.hpp"
#include "system/prerequisites/git_archive.hpp"
#include "system/prerequisites/package_manager.hpp"
#include "system/prerequisites/python_archive.hpp"

namespace qob {
namespace {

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

}  // namespace

Result<void> install_windows_prerequisites(const Strings& packages, const Path& tools_directory) {
  if (on_windows()) {
    QOB_CHECK(ensure_path(tools_directory).map_error(context("Failed to create tools directory")));
  }
  for (const auto& name : packages) {
    QOB_CHECK(on_windows() ? install_from_archive(name, tools_directory) : install_with_package_manager(name));
  }
  return {};
}

}  // namespace qob
