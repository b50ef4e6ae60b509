#pragma once

#include <string>
#include <string_view>

// How any text enters a script as plain data: one place for each script language.
namespace qob {

/// A single-quoted word for bash and zsh.
std::string quote_shell(std::string_view text);

/// A single-quoted PowerShell string. The typographic quotes, which also end one, are doubled too.
std::string quote_powershell(std::string_view text);

/// The text as it must stand between double quotes in PowerShell.
std::string escape_powershell(std::string_view text);

}  // namespace qob
