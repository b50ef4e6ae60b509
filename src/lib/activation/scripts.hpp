#pragma once

#include <optional>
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

/// The checkout that an activation script of either language sets as `ORVIK_PATH`, read back from the form that
/// `render_script` gives it. Absent unless it is set and every place that sets it gives the same one: a value of
/// another variable that only looks like it must not make the script another checkout's.
std::optional<std::string> activated_checkout(std::string_view script_text);

}  // namespace qob
