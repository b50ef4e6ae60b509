#pragma once

#include <string_view>

namespace qob {

enum class StandardStream { Input, Output, Errors };

/// Writes UTF-8 text at once and unchanged. A reader that has gone away is not an error.
void write_console(StandardStream stream, std::string_view text);

bool is_terminal(StandardStream stream);

}  // namespace qob
