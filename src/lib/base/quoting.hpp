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

/// A batch file cannot hold these as data, so the three functions below drop them.
inline constexpr std::string_view kBatchLineEnds = "\r\n\x1A";

/// The text as it must stand outside quotes in a batch file, as after `echo`.
std::string escape_batch(std::string_view text);

/// The text in double quotes, as `set` takes it. Nothing may follow on its line.
std::string quote_batch(std::string_view text);

/// A path as it must stand between double quotes in a batch file. It loses its own quotes, which no file name holds.
std::string escape_batch_path(std::string_view path);

}  // namespace qob
