#include "activation/scripts.hpp"

#include <algorithm>

#include "activation/script_names.hpp"
#include "activation/script_values.hpp"
#include "activation/templates.hpp"
#include "base/quoting.hpp"
#include "host/files.hpp"
#include "settings/version_paths.hpp"

namespace qob {
namespace {

bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; });
}

std::string render_powershell(std::string_view name, const ActivationScriptContext& context) {
  const std::string text = with_windows_line_ends(render_template(name, build_powershell_profile_values(context)));
  // Without the mark, Windows PowerShell reads the file in the ANSI code page.
  return is_ascii(text) ? text : "\uFEFF" + text;
}

std::string render_batch(std::string_view name, const ActivationScriptContext& context) {
  const std::string text = render_template(name, build_bat_script_values(context));
  return with_windows_line_ends(is_ascii(text) ? text : render_template("in_utf8.bat", {{"script", text}}));
}

std::string file_name(Script script, std::string_view name) {
  switch (script) {
    case Script::PowerShellProfile: return activation_script_name(name, Host::Windows);
    case Script::PowerShellDeactivation: return deactivation_script_name(name, Host::Windows);
    case Script::BatchProfile: return batch_profile_name(name);
    case Script::BatchDeactivation: return batch_deactivation_name(name);
    case Script::ShellActivation: return activation_script_name(name, Host::Linux);
    case Script::ShellDeactivation: return deactivation_script_name(name, Host::Linux);
  }
  return {};
}

}  // namespace

std::string render_script(Script script, const ActivationScriptContext& context) {
  switch (script) {
    case Script::PowerShellProfile: return render_powershell("profile.ps1", context);
    case Script::PowerShellDeactivation: return render_powershell("deactivate.ps1", context);
    case Script::BatchProfile: return render_batch("profile.bat", context);
    case Script::BatchDeactivation: return render_batch("deactivate.bat", context);
    case Script::ShellActivation: return render_template("activate.sh", build_shell_script_values(context));
    case Script::ShellDeactivation: return render_template("deactivate.sh", build_shell_script_values(context));
  }
  return {};
}

Result<Path> write_script(Script script, const ActivationScriptContext& context) {
  Path file = context.directory / file_name(script, scripts_name_of(context));
  QOB_CHECK(create_directories(file.parent()).map_error(qob::context("Unable to create directory")));
  QOB_CHECK(replace_file(file, render_script(script, context)).map_error(qob::context("Unable to write file")));
  return file;
}

bool script_holds_checkout(std::string_view script_text, const Path& orvik_path) {
  const std::string& path = orvik_path.text();
  return contains(script_text, path) || contains(script_text, escape_powershell(path)) ||
         contains(script_text, quote_shell(path));
}

}  // namespace qob
