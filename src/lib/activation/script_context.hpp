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
  Path tools_path;
  /// The directories to put in front of PATH, in order.
  Strings export_paths;
  Variables environment;
  /// Absent means "python" in `tools_path`.
  std::optional<Path> python_env_path;
  Path python_bin_path;
};

}  // namespace qob
