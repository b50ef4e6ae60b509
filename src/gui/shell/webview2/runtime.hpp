#pragma once

#include <string>

#include "base/result.hpp"
#include "gui/shell/webview2/objects.hpp"
#include "host/path.hpp"

namespace qob::gui::webview2 {

/// The level of the interfaces that the window speaks: the first release of the runtime.
inline constexpr char kOldestRuntime[] = "86.0.616.0";

struct Runtime {
  CreateEnvironment create_environment = nullptr;
  /// 0 for the one that is installed, 1 for a folder given with WEBVIEW2_BROWSER_EXECUTABLE_FOLDER.
  int kind = 0;
  Path folder;
};

/// The runtime named by WEBVIEW2_BROWSER_EXECUTABLE_FOLDER, else the one installed for the machine or the user, in
/// the order of its channels from the stable one on. Fails with a text for the user where there is none, or none new
/// enough.
Result<Runtime> load_runtime();

/// What the window asks of the runtime: that it speaks the level of `kOldestRuntime`.
Com<EnvironmentOptions> environment_options();

}  // namespace qob::gui::webview2
