#pragma once

#include "base/text.hpp"
#include "gui/app.hpp"
#include "host/processes/process.hpp"
#include "host/temporary.hpp"

namespace qob::gui {

struct RunningInstaller {
  /// With both outputs as pipes.
  ChildHandle child;
  Strings versions;
  /// Holds the child's settings file.
  TemporaryDirectory settings_directory;
};

/// Passes the child's lines on to the page until it ends, then clears `is_installing` and sends the outcome, which is
/// the last progress event of the run.
void monitor_installer_process(App& app, RunningInstaller installer);

}  // namespace qob::gui
