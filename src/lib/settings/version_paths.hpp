#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "host/host.hpp"
#include "host/path.hpp"

namespace qob {

/// Where one framework version lives; see `Settings::get_version_paths`.
struct VersionPaths {
  /// The framework checkout.
  Path orvik_path;
  /// The version's directory, under which relative tool folders lie.
  Path version_installation_path;
  Path tool_download_directory;
  Path tool_install_directory;
  Path python_venv_path;
  Path python_path;
  Path activation_script;
  /// The directory of `activation_script`.
  Path activation_script_path;
  /// The installation's name: in the paths above, in its entry and as key of the pending ids.
  std::string actual_version;
  /// The name in the file names of its scripts and shortcut (`flat_name` of its name, or `own_scripts_name`).
  std::string scripts_name;
  /// Whether the base directory already is a checkout.
  bool using_existing_orvik = false;
};

/// `path` as it holds in any working directory, without "~". An absolute one stays as it is spelled.
Result<Path> path_to_record(const Path& path);

/// `name` as one part of a file name: an installation named like a branch, release/v5.4, keeps its scripts and its
/// shortcut beside the others.
std::string flat_name(std::string_view name);

/// The file name of the script that activates the installation `name`, or the one whose scripts are `name`.
std::string activation_script_name(std::string_view name, Host host = current_host());

/// The name of the scripts of an installation `name` whose own file names another installation of that name has,
/// told apart from those by `mark`: "-v5.4.1-3f2a9c1e". No version name begins with "-", on any host and in no code
/// page, so these are never the scripts of a name; and it holds only what a name may hold.
std::string own_scripts_name(std::string_view name, std::string_view mark);

/// Whether the scripts named `scripts_name` are those of the installation `name`: its name's or its own.
bool is_scripts_name_of(std::string_view scripts_name, std::string_view name);

/// The mark that `own_scripts_name` put into `scripts_name`; absent for a name's own scripts.
std::optional<std::string> scripts_mark(std::string_view scripts_name);

/// The interpreter of a Python virtual environment.
Path venv_python(const Path& venv, Host host = current_host());

}  // namespace qob
