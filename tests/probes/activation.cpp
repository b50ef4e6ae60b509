// Drives src/lib/activation:
//   set-up CONTEXT_FILE [--components]   writes the scripts of the installation that the JSON file describes
//   powershell CONTEXT_FILE              prints every PowerShell text that qob makes for it, as a JSON object
//   run SCRIPT COMMAND
//   shell SCRIPT

#include "activation/commands.hpp"
#include "activation/scripts.hpp"
#include "activation/setup.hpp"
#include "activation/shortcut.hpp"
#include "base/json.hpp"
#include "base/log.hpp"
#include "host/console.hpp"
#include "host/files.hpp"
#include "host/powershell.hpp"
#include "host/processes/process.hpp"
#include "host/user_path.hpp"

namespace qob {
namespace {

// All seven keys must be present, since `at` throws for a missing one. The file is read whole
// before any field is taken from it.
ActivationScriptContext read_context(const Path& file) {
  const Json json = parse_json(read_file(file).value()).value();
  const auto text = [&](const char* key) { return json.at(key).get<std::string>(); };
  // The key `tools` is used twice, so the scripts' directory and the tools path are the same
  // folder here.
  return {
      .directory = text("tools"),
      .orvik_path = text("checkout"),
      .version_name = text("name"),
      .tools_path = text("tools"),
      .export_paths = json.at("export_paths").get<Strings>(),
      .environment = json.at("variables").get<Variables>(),
      .python_env_path = text("venv"),
      .python_bin_path = text("python"),
  };
}

// Does not write profile.ps1: its path only goes into the texts that refer to it. Host::Windows is
// passed outright, so the choice does not depend on where the probe runs.
Json powershell_texts(const ActivationScriptContext& context) {
  const Path script = context.directory / "profile.ps1";
  // Each element is a pair that begins with a string, which makes the list a JSON object and not
  // an array.
  return {
      {"profile", render_script(Script::PowerShellProfile, context)},
      {"deactivation", render_script(Script::PowerShellDeactivation, context)},
      {"shortcut", shortcut_script(script, context.version_name)},
      {"command", command_script(script, "orvik.py build", Host::Windows)},
      {"shell", interactive_shell_script(script, Host::Windows)},
      {"prologue", powershell_script_file("", context.tools_path.text())},
      {"user PATH", user_path_script(context.tools_path)},
  };
}

Result<std::uint32_t> perform(const Strings& arguments) {
  const std::string& action = arguments.at(0);
  if (action == "run") {
    return run_command_with_activation_script(arguments.at(1), arguments.at(2));
  }
  if (action == "shell") {
    return open_interactive_shell(arguments.at(1));
  }
  // For `run` and `shell` the second word is a script, so they must have returned before it is
  // read as a context file.
  const auto context = read_context(arguments.at(1));
  if (action == "powershell") {
    write_console(StandardStream::Output, to_compact_json(powershell_texts(context)));
    return 0;
  }
  // Components are skipped unless asked for: `set-up FILE` gives true, `set-up FILE --components`
  // gives false. Any action not matched above also ends up here.
  const bool skip_components = !contains(arguments, "--components");
  QOB_CHECK(setup_activation_environment(context, {.batch_scripts = true, .skip_components = skip_components}));
  return 0;
}

}  // namespace
}  // namespace qob

int main(int argc, char** argv) {
  using namespace qob;
  // The log goes to standard error, which leaves standard output to the JSON of `powershell`.
  log::add_output(log::Level::Info, [](std::string_view line) { write_console(StandardStream::Errors, line); });
  const auto status = perform(program_arguments(argc, argv));
  if (!status) {
    log::error(status.error().message);
  }
  // A failure to perform the action ends in 1, after its message is logged; otherwise the status
  // is passed on.
  return static_cast<int>(status.value_or(1));
}
