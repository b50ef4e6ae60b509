#pragma once

#include "activation/script_context.hpp"
#include "base/placeholders.hpp"

// The values of the templates' placeholders: one set for each script language, quoted for the places where they stand.
namespace qob {

NamedValues build_powershell_profile_values(const ActivationScriptContext& context);
NamedValues build_bat_script_values(const ActivationScriptContext& context);
NamedValues build_shell_script_values(const ActivationScriptContext& context);

}  // namespace qob
