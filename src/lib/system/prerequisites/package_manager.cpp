/*
 * Turns one package name into runs of the host's own package manager. The name is checked first,
 * then one manager is picked for the whole call, and its install command runs once for each
 * package that the name stands for. The first failure ends the call, and packages installed before
 * it stay installed.
 */
#include "system/prerequisites/package_manager.hpp"

#include "base/log.hpp"
#include "base/pattern.hpp"
#include "host/processes/command_executor.hpp"
#include "host/search_path.hpp"
#include "host/system_facts.hpp"

namespace qob {
namespace {

struct PackageManager {
  Host host;
  /// The package's name follows.
  Strings command;
  Strings python_packages;
};

Result<PackageManager> find_package_manager() {
  const PackageManager managers[] = {
      {Host::Linux, {"apt", "install", "-y"}, {"python3", "python3-venv", "python3-pip"}},
      {Host::Linux, {"dnf", "install", "-y"}, {"python3", "python3-pip"}},
      {Host::Linux, {"pacman", "-S", "--noconfirm"}, {"python", "python-pip"}},
      {Host::Linux, {"zypper", "install", "-y"}, {"python3", "python3-pip"}},
      {Host::MacOs, {"brew", "install"}, {"python3"}},
  };
  // The order of the table decides: a Linux host that has both apt and dnf gets apt.
  for (const auto& manager : managers) {
    if (manager.host == current_host() && !find_programs(manager.command.front()).empty()) {
      return manager;
    }
  }
  return fail("no supported package manager was found");
}

/// The name may come from a settings file, and goes to a program that runs as root: it must not pass for an option.
Result<void> check_package_name(std::string_view name) {
  // The first character must be a letter or digit, so "python3.12" passes while "-y" and an empty
  // name are refused.
  QOB_TRY(const auto pattern, Pattern::compile(R"(\A[A-Za-z0-9][A-Za-z0-9+._@-]*\z)"));
  return pattern.search(name) ? Result<void>() : fail("not a valid package name");
}

Result<void> run_package_manager_install(const PackageManager& manager, const std::string& package) {
  Strings words = manager.command;
  words.push_back(package);
  // As an ordinary user on Linux, {"apt", "install", "-y", "git"} gains "sudo" in front, which
  // makes sudo the program and apt its first argument. Homebrew is run as the current user.
  if (manager.host == Host::Linux && !is_elevated()) {
    words.insert(words.begin(), "sudo");
  }
  QOB_TRY(const auto run, execute_command(words.front(), Strings(words.begin() + 1, words.end())));
  if (run.success()) {
    return {};
  }
  const std::string reason = to_valid_utf8(trim(run.errors));
  return reason.empty() ? fail("exit code {}", run.status) : fail(reason);
}

Result<void> install_packages_of(const std::string& name) {
  QOB_CHECK(check_package_name(name));
  QOB_TRY(const auto manager, find_package_manager());
  // Whatever follows "python" in the name is dropped: with dnf, "python3.12" installs python3 and
  // python3-pip.
  for (const auto& package : name.starts_with("python") ? manager.python_packages : Strings{name}) {
    QOB_CHECK(run_package_manager_install(manager, package));
  }
  return {};
}

}  // namespace

Result<void> install_with_package_manager(const std::string& name) {
  QOB_CHECK(install_packages_of(name).map_error(context("Failed to install {}", name)));
  log::debug("Successfully installed {}", name);
  return {};
}

}  // namespace qob
