#pragma once

#include <string>
#include <string_view>

#include "activation/script_context.hpp"
#include "base/result.hpp"

namespace qob {

enum class Script {
  PowerShellProfile,
  PowerShellDeactivation,
  BatchProfile,
  BatchDeactivation,
  /// This pair serves bash and zsh.
  ShellActivation,
  ShellDeactivation,
};

/// The bytes of the script's file. Every value in it is data, whatever it holds; a variable that the script's language
/// cannot express is left out, with a warning.
std::string render_script(Script script, const ActivationScriptContext& context);

/// Creates or replaces the script in `context.directory`, and returns its path.
Result<Path> write_script(Script script, const ActivationScriptContext& context);

/// Whether the text of an activation script names the checkout `orvik_path`, as it is or as `render_script` quotes it.
bool script_holds_checkout(std::string_view script_text, const Path& orvik_path);

}  // namespace qob
