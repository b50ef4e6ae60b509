/*
 * Completes the context with the framework's variables and PATH entry, then uses it for each
 * further step. The activation script comes first, since the shortcut points to it and the
 * component commands run through it. After that, failures are only logged, so one missing
 * companion or a failed download does not stop the rest.
 */
#include "activation/setup.hpp"

#include "activation/commands.hpp"
#include "activation/scripts.hpp"
#include "activation/shortcut.hpp"
#include "activation/variables.hpp"
#include "base/log.hpp"
#include "base/quoting.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/host.hpp"
#include "settings/version_paths.hpp"

namespace qob {
namespace {

void add_framework_environment(ActivationScriptContext& context) {
  Variables variables = build_environment_variables(context.tools_path, context.orvik_path);
  // The variable is added even when the context has no environment path; its value is then the
  // text of a default `Path`.
  variables.emplace_back("ORVIK_PYTHON_ENV_PATH", context.python_env_path.value_or(Path()).text());
  // The merge starts from the framework's variables and takes in the caller's, and the result
  // replaces the caller's list.
  merge_variables(variables, context.environment);
  context.environment = std::move(variables);

  if (context.python_env_path) {
    // The directory that holds the environment's Python goes to the end of the exported paths, and
    // only if it exists already, so that PATH gets no dead entry.
    if (const Path programs = venv_python(*context.python_env_path).parent(); is_directory(programs)) {
      context.export_paths.push_back(programs.text());
    }
  }
}

Result<Path> write_activation_script(const ActivationScriptContext& context) {
  return on_windows() ? write_script(Script::PowerShellProfile, context)
                            .map_error(qob::context("Failed to create PowerShell profile"))
                      : write_script(Script::ShellActivation, context)
                            .map_error(qob::context("Failed to create activation script"));
}

void create_shortcut(const Path& script, const ActivationScriptContext& context) {
  const auto desktop = desktop_directory();
  // Outside Windows a system without a desktop directory, such as a server, is a normal case and
  // gets no shortcut and no error. On Windows the directory is not used here, so its absence does
  // not matter.
  if (!on_windows() && !desktop) {
    return;
  }
  // `*desktop` is evaluated only in the branch outside Windows, where the check above has made
  // sure that it holds a value.
  const auto created = on_windows()
                           ? create_shortcut_and_profiles(script, context.version_name, context.scripts_name)
                           : create_desktop_entry(*desktop, script, context.version_name, context.scripts_name);
  if (created) {
    log::info("Desktop shortcut created successfully");
  } else {
    log::error("Failed to create desktop shortcut {}", created.error());
  }
}

void write_companion(Script script, std::string_view title, const ActivationScriptContext& context) {
  if (const auto written = write_script(script, context)) {
    log::info("{} created successfully", title);
  } else {
    log::error("Failed to create {} {}", title, written.error());
  }
}

// The batch option is looked at only after the return for other systems, so it has no effect
// there.
void write_companions(const ActivationScriptContext& context, const ActivationOptions& options) {
  if (!on_windows()) {
    write_companion(Script::ShellDeactivation, "Shell deactivation script", context);
    return;
  }
  write_companion(Script::PowerShellDeactivation, "PowerShell deactivation profile", context);
  if (options.batch_scripts) {
    write_companion(Script::BatchProfile, "CMD batch profile", context);
    write_companion(Script::BatchDeactivation, "CMD batch deactivation profile", context);
  }
}

void fetch_components(const Path& script, const ActivationScriptContext& context, const ActivationOptions& options) {
  const auto run = options.headless ? run_headless_command_with_activation_script : run_step_with_activation_script;
  // The quoting has to suit the shell that runs the command: PowerShell on Windows, a Unix shell
  // elsewhere. It keeps a tools path with spaces, such as "/my tools", a single argument.
  const auto quote = on_windows() ? quote_powershell : quote_shell;

  const std::string sync = "kepplet registry sync --resolution=latest --recursive " + quote(context.tools_path.text());
  // Two failures are told apart: an absent status means that the command could not be run, while a
  // status other than 0 comes from the command itself.
  if (const auto status = run(script, sync, context.orvik_path); !status) {
    log::warn("Error running command to synchronize components registry: {}", status.error());
  } else if (*status != 0) {
    log::warn("Failed to synchronize components.");
  } else {
    log::info("Components registry synchronized successfully");
  }

  // This runs whatever became of the synchronization, and its own failure does not reach the
  // caller either.
  if (const auto status = run(script, "kepplet cooking stock", context.orvik_path); !status) {
    log::warn("Downloading required components failed: {}", status.error());
  } else if (*status != 0) {
    log::warn("Downloading required components failed.");
  } else {
    log::info("Required components successfully downloaded");
  }
}

}  // namespace

Result<void> setup_activation_environment(ActivationScriptContext context, const ActivationOptions& options) {
  // This must come before any script is written, because the scripts are all rendered from the
  // same context. `context` is taken by value, so the caller's copy stays as it was.
  add_framework_environment(context);
  QOB_TRY(const Path script, write_activation_script(context));
  create_shortcut(script, context);
  write_companions(context, options);
  if (!options.skip_components) {
    fetch_components(script, context, options);
  }
  return {};
}

}  // namespace qob
