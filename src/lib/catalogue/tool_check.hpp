#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "catalogue/tools_file.hpp"
#include "host/path.hpp"

namespace qob {

struct ToolInstallStatus {
  enum class Kind { NotInstalled, VersionMismatch, Installed };

  Kind kind = Kind::NotInstalled;
  /// The version that the tool reported; for a tool without a version command, the expected one.
  std::string found;
  std::string expected;
};

/// Runs the tool's version command: from the tool's own directories, else from PATH. The same major and minor number
/// count as the expected version. Only a fault of the catalogue is an error.
Result<ToolInstallStatus> verify_tool_installation(const std::string& tool_name, const ToolsFile& catalogue,
                                                   const Path& install_directory);

/// Makes one "_" of every run of them.
std::string collapse_underscores(std::string_view text);

}  // namespace qob
