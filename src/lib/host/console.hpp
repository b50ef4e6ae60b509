#pragma once

#include <string_view>

namespace qob {

enum class StandardStream { Input, Output, Errors };

/// Writes UTF-8 text at once and unchanged. A reader that has gone away is not an error.
void write_console(StandardStream stream, std::string_view text);

bool is_terminal(StandardStream stream);

/// Opens the null device onto each standard stream that this program's starter closed, before anything else opens a
/// file: whatever took the number of such a stream would be read, written or closed as that stream, here and in every
/// child.
void fill_closed_standard_streams();

}  // namespace qob
