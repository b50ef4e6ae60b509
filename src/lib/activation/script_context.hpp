#pragma once

#include <optional>
#include <string>

#include "base/text.hpp"
#include "host/environment.hpp"
#include "host/path.hpp"

namespace qob {

/// What the scripts of one installation are made from. Every text is plain: each script quotes for itself.
struct ActivationScriptContext {
  /// Where the scripts are written.
  Path directory;
  /// The framework checkout.
  Path orvik_path;
  std::string version_name;
  /// The name in the file names of the scripts, where it is not `version_name`: see `own_scripts_name`.
  std::string scripts_name;
  Path tools_path;
  /// The directories to put in front of PATH, in order.
  Strings export_paths;
  Variables environment;
  /// Absent means "python" in `tools_path`.
  std::optional<Path> python_env_path;
  Path python_bin_path;
};

/// The name in the file names of the scripts of `context`.
inline std::string_view scripts_name_of(const ActivationScriptContext& context) {
  return context.scripts_name.empty() ? context.version_name : context.scripts_name;
}

}  // namespace qob
