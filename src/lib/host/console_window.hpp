#pragma once

// On Windows qob is a graphical program, which starts without a console. Elsewhere these do nothing.
namespace qob {

/// Opens a console window of the process's own, ready for typing.
void open_interactive_console();

/// When there is no standard output, joins the parent's console or else opens one, and returns true.
bool attach_console_if_needed();

void release_console();

}  // namespace qob
