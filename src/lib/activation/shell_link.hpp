#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace qob {

/// The command-line arguments, in UTF-8, that the bytes of a Windows shortcut (MS-SHLLINK) hold. Any bytes are safe.
Result<std::optional<std::string>> read_shell_link_arguments(std::string_view bytes);

}  // namespace qob
