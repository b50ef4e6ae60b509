#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "base/text.hpp"
#include "host/path.hpp"

// Shortcuts in the format of freedesktop.org.
namespace qob {

/// An entry that runs `command`, a program with its arguments, in a terminal that starts in `desktop`.
std::string render_desktop_entry(std::string_view version_name, const Strings& command, const Path& desktop);

/// The program and the arguments of an entry; none when it starts nothing. Any bytes are safe.
Result<Strings> read_desktop_entry_command(std::string_view text);

}  // namespace qob
