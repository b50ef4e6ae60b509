#pragma once

#include <windows.h>

#include "base/result.hpp"
#include "gui/shell/window.hpp"

// The shell's own dialogs and programs. For the window's thread, which is a single-threaded apartment.
namespace qob::gui::webview2 {

/// No path when the user cancels.
Strings show_file_dialog(HWND owner, const FileDialog& dialog);
enum class Tone { Information, Error };
void show_message_box(HWND owner, const std::string& title, const std::string& text, Tone tone);
/// In whichever program handles the address.
Result<void> open_with_shell(const std::string& address);

}  // namespace qob::gui::webview2
