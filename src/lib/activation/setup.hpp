#pragma once

#include "activation/script_context.hpp"
#include "base/result.hpp"

namespace qob {

struct ActivationOptions {
  /// Adds the pair of scripts for CMD. It means nothing outside Windows.
  bool batch_scripts = false;
  bool skip_components = false;
  /// Runs the component manager without a console window.
  bool headless = false;
};

/// The last step of an installation: writes its scripts, shortcut and terminal profile, then fetches its components.
///
/// `context` holds the tools' own variables and PATH entries; those of the framework are added here. The only error is
/// an activation script that cannot be written: any other failure is logged, and the next step runs.
Result<void> setup_activation_environment(ActivationScriptContext context, const ActivationOptions& options);

}  // namespace qob
