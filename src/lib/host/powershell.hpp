#pragma once

#include <string>
#include <string_view>

#include "base/text.hpp"
#include "host/path.hpp"

namespace qob {

/// The PowerShell to start, version 7 before the one of Windows; the bare name "powershell" when none is found.
std::string find_powershell();

/// The bytes of a file that runs `script` with `search_path` at the front of its PATH.
std::string powershell_script_file(std::string_view script, std::string_view search_path);

/// What makes PowerShell run `file`, whatever the user's profile and policy are.
Strings powershell_arguments(const Path& file);

}  // namespace qob
