#include "settings/version_paths.hpp"

#include <algorithm>

#include "base/composition.hpp"
#include "base/log.hpp"
#include "catalogue/checkout.hpp"
#include "catalogue/version_names.hpp"
#include "git/commit_hash.hpp"
#include "host/path_forms.hpp"
#include "host/path_limits.hpp"
#include "settings/settings.hpp"

namespace qob {
namespace {

Result<void> check_folders_are_set(const Settings& settings) {
  if (!settings.path) {
    return fail("Base path not set");
  }
  if (!settings.tool_install_folder_name) {
    return fail("Tool install folder name not set");
  }
  if (!settings.tool_download_folder_name) {
    return fail("Tool download folder name not set");
  }
  return {};
}

/// The user's own checkout need not be at the requested version, so it is named after its commit.
std::string name_of_checkout(const Path& checkout, const std::string& version) {
  const auto commit = get_commit_hash(checkout);
  if (!commit) {
    log::warn("Failed to get commit hash: {}", commit.error());
  }
  return commit.value_or(version);
}

/// What the installation makes and records, among them the paths of its entry: none of it can be made where the host
/// cannot name it, and nothing is begun for it.
Result<VersionPaths> checked_lengths(VersionPaths paths) {
  for (const Path* path : {&paths.orvik_path, &paths.tool_download_directory, &paths.tool_install_directory,
                           &paths.python_path, &paths.activation_script}) {
    QOB_CHECK(check_path_length(*path).map_error(context("{}", *path)));
  }
  return paths;
}

/// What this run settled for the checkout, while it is a name of this installation's scripts.
std::string scripts_name_of(const Settings& settings, const Path& checkout, std::string_view name) {
  if (settings.scripts_names) {
    const auto settled = settings.scripts_names->find(checkout.text());
    if (settled != settings.scripts_names->end() && is_scripts_name_of(settled->second, name)) {
      return settled->second;
    }
  }
  return flat_name(name);
}

}  // namespace

Result<Path> path_to_record(const Path& path) {
  return path.is_absolute() ? Result<Path>(path) : make_absolute_path(path);
}

std::string flat_name(std::string_view name) {
  return replace_all(replace_all(name, "/", "_"), "\\", "_");
}

std::string activation_script_name(std::string_view name, Host host) {
  return host == Host::Windows ? fmt::format("Microsoft.{}.PowerShell_profile.ps1", flat_name(name))
                               : fmt::format("activate_orvik_{}.sh", flat_name(name));
}

std::string own_scripts_name(std::string_view name, std::string_view mark) {
  return fmt::format("-{}-{}", flat_name(name), mark);
}

std::optional<std::string> scripts_mark(std::string_view scripts_name) {
  const auto dash = scripts_name.rfind('-');
  if (!scripts_name.starts_with('-') || dash == 0 || dash == std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(scripts_name.substr(dash + 1));
}

bool is_scripts_name_of(std::string_view scripts_name, std::string_view name) {
  const auto mark = scripts_mark(scripts_name);
  return scripts_name == (mark ? own_scripts_name(name, *mark) : flat_name(name));
}

Result<void> Settings::settle_version_names() {
  // Marks that stand apart from their letter can become ASCII on their way through a code page, where the letter with
  // its mark would not.
  if (orvik_versions) {
    std::ranges::transform(*orvik_versions, orvik_versions->begin(), composed);
  }
  if (version_name) {
    version_name = composed(*version_name);
  }
  for (auto* lists : {&orvik_features_per_version, &orvik_tools_per_version}) {
    if (*lists) {
      ListsPerVersion settled;
      for (auto& [version, list] : **lists) {
        settled.emplace(composed(version), std::move(list));
      }
      **lists = std::move(settled);
    }
  }
  for (const auto& version : orvik_versions.value_or(Strings())) {
    QOB_CHECK(check_version_name(version));
  }
  return version_name ? check_version_name(*version_name) : Result<void>();
}

Path venv_python(const Path& venv, Host host) {
  return host == Host::Windows ? venv / "Scripts" / "python.exe" : venv / "bin" / "python";
}

Result<VersionPaths> Settings::get_version_paths(const std::string& version) const {
  QOB_CHECK(check_folders_are_set(*this));
  QOB_TRY(const Path base, path_to_record(*path));
  QOB_TRY(const Path scripts,
          activation_script_path_override ? path_to_record(*activation_script_path_override) : Path());
  const bool is_checkout = is_valid_orvik_directory(base);
  const std::string name = version_name ? *version_name : is_checkout ? name_of_checkout(base, version) : version;
  QOB_CHECK(check_version_name(name));

  const bool in_place = is_checkout || path_is_framework_directory;
  const Path version_directory = in_place ? base : base / name;
  const Path tools = version_directory / *tool_install_folder_name;
  const Path venv = tools / python_env_folder_name.value_or("") / name / "venv";
  const Path checkout = in_place ? base : version_directory / "qev-orvik";
  const std::string scripts_name = scripts_name_of(*this, checkout, name);
  return checked_lengths({
      .orvik_path = checkout,
      .version_installation_path = version_directory,
      .tool_download_directory = version_directory / *tool_download_folder_name,
      .tool_install_directory = tools,
      .python_venv_path = venv,
      .python_path = venv_python(venv),
      .activation_script = scripts / activation_script_name(scripts_name),
      .activation_script_path = scripts,
      .actual_version = name,
      .scripts_name = scripts_name,
      .using_existing_orvik = is_checkout,
  });
}

Result<void> Settings::check_version_paths() const {
  for (const auto& version : orvik_versions.value_or(Strings())) {
    QOB_CHECK(get_version_paths(version));
  }
  return {};
}

}  // namespace qob
