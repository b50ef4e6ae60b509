#pragma once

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
  /// Whether the base directory already is a checkout.
  bool using_existing_orvik = false;
};

/// `path` as it holds in any working directory, without "~". An absolute one stays as it is spelled.
Result<Path> path_to_record(const Path& path);

/// `name` as one part of a file name: an installation named like a branch, release/v5.4, keeps its scripts and its
/// shortcut beside the others.
std::string flat_name(std::string_view name);

/// The file name of the script that activates the installation `name`.
std::string activation_script_name(std::string_view name, Host host = current_host());

/// The interpreter of a Python virtual environment.
Path venv_python(const Path& venv, Host host = current_host());

}  // namespace qob
