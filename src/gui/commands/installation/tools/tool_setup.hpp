#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "gui/app.hpp"
#include "install/activate_version.hpp"
#include "settings/settings.hpp"

namespace qob::gui {

/// A version whose checkout is in place.
struct ToolSetup {
  const Settings& settings;
  /// The key of the tools and features that the user chose. Events carry the installation's name instead.
  const std::string& version;
  const VersionPaths& paths;
  /// An unpacked offline archive, from which the Python packages then come.
  std::optional<Path> offline_archive_directory;
};

/// Installs the tools that are not there yet, then the Python environment, and moves the bar from 65 to 95 percent.
/// The events of a failure have been sent when it is returned.
Result<ToolExports> setup_tools(App& app, const ToolSetup& setup);

}  // namespace qob::gui
